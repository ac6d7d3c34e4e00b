/*
 * Lays out the battle pass rewards as a row of cells and colours them by the saved level. Awake
 * builds every cell but only queues the ids of gear; the first Update after it has their icons
 * drawn and empties the queue, so later updates return at once. The look must be set before Awake,
 * which makes the labels with it.
 */
#include "game/menus/RewardStrip.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/common/SavedKeys.h"
#include "game/menus/MenuIcons.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ResourceManager.h"

namespace pombel {

namespace {

constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};

// Gear shows no number, so its label is left empty.
std::string AmountText(const BattlePassSO& reward) {
    if (reward.type == BattlePassItemType::Gear) return "";
    return std::to_string(reward.amount);
}

} // namespace

void RewardStrip::Awake() {
    World& world = GetWorld();
    RectTransform* strip = GetComponent<RectTransform>();
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!strip || !catalogue) return;
    const int level = Store(world).GetInt(SavedKeys::Level);
    const auto& rewards = catalogue->battlePassByLevel;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const BattlePassSO* reward = catalogue->GetBattlePassItem(rewards[i]);
        // A reward that isn't found leaves a gap: level and x come from the index, not from the
        // cells made, so later cells keep their places.
        if (!reward) continue;
        const int cellLevel = static_cast<int>(i) + 1;
        // With a spacing of 300 the centres are at 150, 450, 750, and cells 250 wide stand 50
        // apart.
        const float x = def.spacing * (static_cast<float>(i) + 0.5f);
        RectTransform& cell =
            MenuWidgets::Rect(*strip, "Level " + std::to_string(cellLevel),
                              MenuWidgets::At(LeftMiddle, Centre, {x, 0.0f}, def.size));
        // A saved level of 3 brightens cells 1 to 3.
        MenuWidgets::Rounded(cell, def.size, def.radius,
                             cellLevel <= level ? def.reachedColor : def.aheadColor);
        RectTransform& icon = MenuWidgets::Rect(
            cell, "Icon", MenuWidgets::At(Centre, {0.0f, 0.0f}, glm::vec2(def.iconSize)));
        if (reward->type == BattlePassItemType::Gear) {
            MenuWidgets::Icon(icon, ItemIcons::SpriteName(reward->itemId));
            iconsToDraw.push_back(reward->itemId);
        } else {
            MenuWidgets::Icon(icon, MenuIcons::CurrencySprite(reward->icon));
        }
        // The badge's centre sits on the cell's top edge, so half of it stands out above.
        RectTransform& badge = MenuWidgets::Rect(
            cell, "Badge",
            MenuWidgets::At(TopCentre, Centre, {0.0f, 0.0f}, glm::vec2(def.badgeSize)));
        MenuWidgets::Icon(badge, SpriteRegistry::Circle, def.badgeColor);
        MenuWidgets::FillLabel(badge, look,
                               {.text = std::to_string(cellLevel), .size = def.levelSize});
        // With a text size of 46 the box starts 23 above the cell's bottom edge and is 69 high.
        RectTransform& amount =
            MenuWidgets::Rect(cell, "Amount",
                              MenuWidgets::At(BottomCentre, {0.0f, def.amountSize * 0.5f},
                                              {def.size.x, def.amountSize * 1.5f}));
        MenuWidgets::Label(amount, look, {.text = AmountText(*reward), .size = def.amountSize});
        ++cells;
    }
    // Added to what the strip has, so the menu's own widening holds either way.
    strip->SetSizeDelta(strip->SizeDelta() +
                        glm::vec2(def.spacing * static_cast<float>(rewards.size()), 0.0f));
}

void RewardStrip::Update() {
    if (iconsToDraw.empty()) return;
    World& world = GetWorld();
    if (const ResourceManager* catalogue = ResourceManager::Instance(world)) {
        for (const std::string& id : iconsToDraw) {
            if (const Item* item = catalogue->GetItem(id)) ItemIcons::IconFor(world, *item);
        }
    }
    // Emptied even when the catalogue is missing, so the icons are tried once and not on every
    // frame.
    iconsToDraw.clear();
}

} // namespace pombel
