// UIManager's second half: the queue of battle pass rewards reached but
// never collected, and the popup that shows and collects them one by one.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenCounter.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SoundCues.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/MenuIcons.h"
#include "game/menus/MenuLayout.h"
#include "game/menus/OverlayPattern.h"
#include "game/menus/ScreenMotions.h"
#include "game/menus/UIManager.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/RewardCollection.h"
#include "game/progression/SkinManager.h"

namespace pombel {

namespace {

void Play(World& world, const char* cue) {
    if (SoundManager* sound = SoundManager::Instance(world)) sound->PlayOneshot(cue);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetX(const Ref<RectTransform>& rect, float x) {
    if (rect) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

} // namespace

// Takes at most one id per call. The id leaves the queue before its record is looked up, so one
// without a record is dropped and cannot block those behind it.
void UIManager::UnlockQueueStep() {
    if (unlockPopup.IsShown() || unlockQueue.empty()) return;
    // The first-start name panel and the rating prompt are answered first:
    // one overlay at a time.
    if (nameSelection.IsShown() || review.IsShown()) return;
    // A copy, since pop_front destroys the string a reference would point to.
    const std::string id = unlockQueue.front();
    unlockQueue.pop_front();
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    // An id without its record is logged by the lookup; the next one shows next frame.
    currentSO = catalogue ? catalogue->GetBattlePassItem(id) : nullptr;
    if (currentSO) ShowBattlePassUnlock();
}

// Fills the widgets from currentSO before opening the overlay. Gear shows its slot, its rarity and
// two buttons, at x -120 and 120 with the default motion; a currency shows its name, the amount
// and OK alone at 0.
void UIManager::ShowBattlePassUnlock() {
    if (!currentSO) return;
    World& world = GetWorld();
    Play(world, SoundCues::UnlockPopupShow);
    const UnlockPopupMotion& motion = UnlockMotion;
    const bool gear = currentSO->type == BattlePassItemType::Gear;
    std::string icon;
    if (gear) {
        const ResourceManager* catalogue = ResourceManager::Instance(world);
        const Item* item = catalogue ? catalogue->GetItem(currentSO->itemId) : nullptr;
        // Leaves before Open, so the popup stays closed and the next queued id can replace
        // currentSO.
        if (!item) return; // logged by the lookup; the reward stays uncollected
        SetText(unlockContent.unlockPopupTypeTMP, UpperCaseName(ItemSlotName(item->slotType)));
        SetText(unlockContent.unlockPopupInfoTMP, UpperCaseName(ItemRarityName(item->rarity)));
        SetX(unlockContent.unlockPopupEquipButtonRectTransform, -motion.gearButtonX);
        SetX(unlockContent.unlockPopupOkButtonRectTransform, motion.gearButtonX);
        ItemIcons::IconFor(world, *item);
        icon = ItemIcons::SpriteName(item->id);
    } else {
        SetText(unlockContent.unlockPopupTypeTMP,
                UpperCaseName(BattlePassItemTypeName(currentSO->type)));
        SetText(unlockContent.unlockPopupInfoTMP, std::to_string(currentSO->amount));
        SetX(unlockContent.unlockPopupOkButtonRectTransform, 0.0f);
        icon = MenuIcons::CurrencySprite(currentSO->icon);
    }
    // Set both ways because one popup serves every reward: a currency after a gear item must hide
    // the button again.
    if (unlockContent.unlockPopupEquipButtonGameobject)
        unlockContent.unlockPopupEquipButtonGameobject->SetActive(gear);
    if (unlockContent.unlockPopupIconImage) unlockContent.unlockPopupIconImage->SetSprite(icon);
    OverlayPattern::Open(unlockPopup, ScreenMotions::UnlockPopup());
}

// CollectShownReward makes its own checks and may do nothing, as while the popup is still moving.
// The plain close below needs input on and no reward set.
void UIManager::HideBattlePassUnlock() {
    if (currentSO || !unlockPopup.IsInteractable()) {
        CollectShownReward();
        return;
    }
    // Open with nothing to collect: it only closes.
    OverlayPattern::Close(unlockPopup, ScreenMotions::UnlockPopup());
}

// Equips only after a successful collection, so a second click, arriving with input already off,
// does nothing.
void UIManager::OnEquipClick() {
    if (!currentSO) return;
    const std::string itemId = currentSO->itemId;
    if (!CollectShownReward()) return;
    if (SkinManager* wardrobe = SkinManager::Instance(GetWorld())) wardrobe->Equip({itemId});
}

// Hands over the reward at once; the closing tweens run on after it returns true. False means
// nothing was changed.
bool UIManager::CollectShownReward() {
    // Input is on only while a popup is fully open: one collection per popup.
    if (!currentSO || !unlockPopup.IsInteractable()) return false;
    World& world = GetWorld();
    // Turned off before collecting, so another press during the close fails the test above instead
    // of collecting the same reward again.
    if (unlockPopup.canvasGroup) unlockPopup.canvasGroup->SetInteractable(false);
    const BattlePassSO& reward = *currentSO;
    // Read before Collect so that the counter starts from the old balance: 100 gutos and a reward
    // of 50 roll from 100 to 150.
    const int gutos = GameManager::Gutos(world);
    const int crowns = GameManager::Crowns(world);
    RewardCollection::Collect(world, reward, SkinManager::Instance(world));
    Log::Info("Collected the battle pass reward {}", reward.id);

    const UnlockPopupMotion& motion = UnlockMotion;
    switch (reward.type) {
    case BattlePassItemType::Gutos:
        CountLabel(gutosTMP, gutos, gutos + reward.amount, motion.countSeconds);
        Play(world, SoundCues::UnlockPopupOk);
        Play(world, SoundCues::Coins78000);
        break;
    case BattlePassItemType::Crowns:
        CountLabel(crownsTMP, crowns, crowns + reward.amount, motion.countSeconds);
        Play(world, SoundCues::UnlockPopupOk);
        Play(world, SoundCues::Coins78000);
        break;
    case BattlePassItemType::Gear:
        Play(world, SoundCues::UnlockPopupOk);
        break;
    }

    if (reward.type == BattlePassItemType::Gear &&
        unlockContent.unlockPopupEquipButtonRectTransform)
        TweenAnchorPosY(*unlockContent.unlockPopupEquipButtonRectTransform, 0.0f,
                        motion.buttonsSeconds)
            .SetEase(Ease::InQuint);
    if (unlockContent.unlockPopupOkButtonRectTransform)
        TweenAnchorPosY(*unlockContent.unlockPopupOkButtonRectTransform, 0.0f,
                        motion.buttonsSeconds)
            .SetEase(Ease::InQuint);
    // With the default motion the card waits 0.5 seconds while the buttons slide, then moves for
    // 0.6 and ends at 1.1. The background fade starts at 0.8 and lasts 0.3, so it ends at 1.1 too.
    // If the fade ended sooner, the popup would be hidden with the card still moving.
    if (unlockPopup.panelRectTransform)
        TweenAnchorPosY(*unlockPopup.panelRectTransform, -scaledHeight, motion.cardSeconds)
            .SetEase(Ease::InBack)
            .SetDelay(motion.cardDelay);
    // Hiding the object lets the queue step open the next popup.
    const Ref<SceneObject> shown = unlockPopup.canvasGameobject;
    auto hide = [shown] {
        if (shown) shown->SetActive(false);
    };
    // Without a background there is no fade to finish, so the hide happens here; otherwise the
    // popup would stay up and hold back the queue.
    if (!unlockPopup.backgroundImage) {
        hide();
        return true;
    }
    TweenAlpha(*unlockPopup.backgroundImage, 0.0f, motion.fadeSeconds)
        .SetDelay(motion.fadeDelay)
        .OnComplete(hide);
    return true;
}

// The callback keeps its own Ref, since the label parameter is only a reference and the count
// outlives this call, and tests it at each step.
void UIManager::CountLabel(const Ref<Text>& label, int from, int to, float seconds) {
    if (!label) return;
    const Ref<Text> target = label;
    Tweens(GetWorld())
        .Count(from, to, seconds,
               [target](int value) {
                   if (target) target->SetText(std::to_string(value));
               })
        .SetTarget(*label);
}

} // namespace pombel
