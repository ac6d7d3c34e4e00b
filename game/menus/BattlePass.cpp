/*
 * Fills the battle pass strip from the catalogue and the saved progress, then runs the selection
 * on it. Awake builds the cells, marks each one locked or unlocked, queues the gear icons for
 * drawing and centres one cell without trying it on. After that a tap reaches Select, which closes
 * canvasGroup, swaps the tried-on gear and slides the strip; the new cell's animation ends in
 * OnSelectComplete, which opens the group again. Selecting, opening and closing all work through
 * selectedItem.
 */
#include "game/menus/BattlePass.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <spdlog/fmt/fmt.h>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/menus/BattlePassItem.h"
#include "game/menus/MenuIcons.h"
#include "game/menus/MenuLayout.h"
#include "game/menus/UIManager.h"
#include "game/progression/IdList.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SkinManager.h"

namespace pombel {

namespace {
constexpr double SecondsPerDay = 86400.0;
}

BattlePass* BattlePass::Instance(World& world) {
    return InstanceOf<BattlePass>(world);
}

void BattlePass::Awake() {
    World& world = GetWorld();
    Instances(world).Set(*this);
    // Comes before the catalogue check, so the countdown shows even when no rewards can be built.
    ShowDaysLeft();

    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!catalogue || !content) {
        Log::Error("{}: no catalogue or strip; the battle pass shows no rewards", ToString());
        return;
    }
    const KeyValueStore& store = Store(world);
    const std::string collected = store.GetString(SavedKeys::UnlockedBattlePassItems);
    const int level = store.GetInt(SavedKeys::Level);
    const RewardStrip::Built built = RewardStrip::Build(
        *content, look, cellDef, catalogue->battlePassByLevel, level, Ref<BattlePass>(this));
    items = built.items;
    lines = built.lines;
    if (items.empty()) {
        Log::Error("{}: the level table names no rewards; nothing to select", ToString());
        return;
    }

    // a: one past the last unlocked cell.
    int a = 0;
    // With a saved level of 3, cells 0 to 2 are reached and cell 3 is the first locked one, unless
    // its id is in the collected list, which is checked first.
    for (size_t i = 0; i < items.size(); ++i) {
        BattlePassItem& item = *items[i];
        const int index = static_cast<int>(i);
        if (IdList::Contains(collected, item.ItemID())) {
            item.Unlock();
            a = index + 1;
        } else if (index > level - 1) {
            item.Lock();
        } else {
            // Reached but never collected: the menu's popup collects it.
            item.Unlock();
            if (uiManager) {
                uiManager->AddUnlockToQueue(item.ItemID());
            } else {
                Log::Error("{}: no menu to queue {} for", ToString(), item.ItemID());
            }
            a = index + 1;
        }
        {
            const BattlePassSO* reward = catalogue->GetBattlePassItem(item.ItemID());
            if (reward && reward->type == BattlePassItemType::Gear)
                iconsToDraw.push_back(reward->itemId);
        }
    }
    for (size_t j = 0; j < lines.size(); ++j) {
        if (lines[j])
            lines[j]->SetColor(static_cast<int>(j) + 1 < a ? lineUnlockedColor : lineLockedColor);
    }
    // The cell after the last unlocked one is centred, or the last cell when there is none after
    // it: with 10 cells, a = 3 gives 3 and a = 10 gives 9. The empty check above keeps this index
    // from being -1.
    const int last = static_cast<int>(items.size()) - 1;
    const int n = a < static_cast<int>(items.size()) ? a : last;
    content->SetAnchoredPosition({ContentX(n), 0.0f});
    selectedItem = items[static_cast<size_t>(n)];
    selectedItem->Select(); // the cell's animation only: nothing is tried on yet
}

void BattlePass::OnEnable() {
    // The enable that follows creation is the menu being built.
    if (enabledAtBuild) {
        enabledAtBuild = false;
        return;
    }
    DrawQueuedIcons();
}

void BattlePass::LateUpdate() {
    DrawQueuedIcons();
}

void BattlePass::DrawQueuedIcons() {
    // The gear's icons are drawn when the strip is first seen.
    if (iconsToDraw.empty() || !content || !content->Object().ActiveInHierarchy()) return;
    ItemIcons::DrawIcons(GetWorld(), iconsToDraw);
    // With the queue empty, later calls return at once, so LateUpdate does not ask for the same
    // icons every frame.
    iconsToDraw.clear();
}

void BattlePass::ShowDaysLeft() {
    if (!daysLeftTMP) return;
    const std::optional<double> days = DaysUntil(seasonEnd, clock());
    if (!days) {
        Log::Warning("{}: the season end \"{}\" is not a date (YYYY-MM-DD); no countdown shows",
                     ToString(), seasonEnd);
        daysLeftTMP->SetText("");
        return;
    }
    daysLeftTMP->SetText(DaysLeftText(*days));
}

std::optional<double> BattlePass::DaysUntil(std::string_view endDate, std::time_t now) {
    int year = 0, month = 0, day = 0;
    char rest = 0;
    const std::string text(endDate);
    // The extra %c is there to catch leftovers: anything behind the day makes 4 matches, an
    // incomplete date makes fewer than 3, and both are refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3) return {};
    if (month < 1 || month > 12 || day < 1 || day > 31) return {};
    std::tm end{};
    end.tm_year = year - 1900;
    end.tm_mon = month - 1;
    end.tm_mday = day;
    end.tm_isdst = -1; // local time, whatever the season
    const std::time_t endTime = std::mktime(&end);
    if (endTime == static_cast<std::time_t>(-1)) return {};
    return std::difftime(endTime, now) / SecondsPerDay;
}

std::string BattlePass::DaysLeftText(double days) {
    // Rounding up counts a begun day as whole: 3.2 gives "04" and -1.5 gives "-01". The sign is
    // written apart because {:02d} would count it as one of the two digits.
    const long rounded = std::lround(std::ceil(days));
    return fmt::format("Ends in {}{:02d} Days", rounded < 0 ? "-" : "", std::labs(rounded));
}

// With a Width of 1080 and a spacing of 200, cell 0 gives 440 and cell 3 gives -160.
float BattlePass::ContentX(int index) const {
    // Cell `index` centred in the strip: its centre is spacing x (index + 0.5).
    return MenuLayout::Width * 0.5f - cellDef.spacing * (static_cast<float>(index) + 0.5f);
}

int BattlePass::IndexOf(const BattlePassItem& item) const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Get() == &item) return static_cast<int>(i);
    }
    return -1;
}

void BattlePass::Select(BattlePassItem& item) {
    if ((canvasGroup && !canvasGroup->Interactable()) || selectedItem.Get() == &item) return;
    const int index = IndexOf(item);
    if (index < 0) return;
    // Has to close before item.Select: a cell without a badge calls OnSelectComplete at once, and
    // closing after that would leave the strip refusing taps.
    if (canvasGroup) canvasGroup->SetInteractable(false);
    if (selectedItem) {
        selectedItem->Deselect();
        // TryOn works on selectedItem, so the old gear comes off before the reference changes and
        // the new gear goes on after it.
        TryOn(false);
    }
    selectedItem = Ref<BattlePassItem>(&item);
    item.Select();
    TryOn(true);
    if (content) TweenAnchorPosX(*content, ContentX(index), SlideSeconds);
}

void BattlePass::OnSelectComplete() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
}

std::string BattlePass::GetIcon(std::string_view battlePassItemId) const {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    const BattlePassSO* reward =
        catalogue ? catalogue->GetBattlePassItem(battlePassItemId) : nullptr;
    if (!reward) return "";
    if (reward->type == BattlePassItemType::Gear) return ItemIcons::SpriteName(reward->itemId);
    return MenuIcons::CurrencySprite(reward->icon);
}

void BattlePass::TryEquipOnOpen() {
    TryOn(true);
}

void BattlePass::TryDequipOnClose() {
    TryOn(false);
}

// Does nothing for a reward that is not gear, so callers need not check the type.
void BattlePass::TryOn(bool on) {
    if (!selectedItem) return;
    World& world = GetWorld();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    const BattlePassSO* reward =
        catalogue ? catalogue->GetBattlePassItem(selectedItem->ItemID()) : nullptr;
    if (!reward || reward->type != BattlePassItemType::Gear) return;
    SkinManager* wardrobe = SkinManager::Instance(world);
    if (!wardrobe) return;
    if (on) {
        wardrobe->EquipTemporary(reward->itemId);
    } else {
        wardrobe->DequipTemporary(reward->itemId);
    }
}

} // namespace pombel
