/*
 * Turns one cell's state into its look and its taps into selections. Lock and Unlock take sizes
 * and colors from the owning BattlePass, so battlePass has to be set before them. A tap does not
 * select the cell directly: it goes to BattlePass::Select, which calls Deselect on the old cell
 * and Select on this one, and Select reports back through OnSelectComplete when its animation is
 * over.
 */
#include "game/menus/BattlePassItem.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/PointerTap.h"
#include "game/menus/BattlePass.h"

namespace pombel {

namespace {

constexpr float HighlightScale = 1.2f;
constexpr float ButtonScale = 1.1f;
constexpr float BadgeScale = 1.2f;
constexpr float SelectSeconds = 0.2f;
constexpr float DeselectSeconds = 0.1f;

// A missing part yields an empty handle, which Select and Deselect treat as an animation already
// finished.
TweenHandle Grow(const Ref<RectTransform>& rect, float scale, float seconds, Ease ease) {
    if (!rect) return {};
    return TweenScale(rect->GetTransform(), scale, seconds).SetEase(ease);
}

} // namespace

void BattlePassItem::Start() {
    if (iconImage && battlePass) iconImage->SetSprite(battlePass->GetIcon(itemId));
}

void BattlePassItem::Unlock() {
    // Set before the owner check, so IsLocked answers correctly even for a cell with no strip to
    // take its look from.
    locked = false;
    const BattlePass* owner = battlePass.Get();
    if (!owner) return;
    if (itemRectTransform) itemRectTransform->SetSizeDelta(owner->cellDef.unlockedFrame);
    if (levelRectTransform) levelRectTransform->SetSizeDelta(owner->cellDef.unlockedBadge);
    if (backgroundImage) backgroundImage->SetColor(owner->backgroundUnlockedColor);
    if (lockGameobject) lockGameobject->SetActive(false);
    if (iconImage) iconImage->SetColor(glm::vec4(1.0f));
}

void BattlePassItem::Lock() {
    locked = true;
    const BattlePass* owner = battlePass.Get();
    if (!owner) return;
    if (itemRectTransform) itemRectTransform->SetSizeDelta(owner->cellDef.lockedFrame);
    if (levelRectTransform) levelRectTransform->SetSizeDelta(owner->cellDef.lockedBadge);
    if (backgroundImage) backgroundImage->SetColor(owner->backgroundLockedColor);
    if (lockGameobject) lockGameobject->SetActive(true);
    if (iconImage) iconImage->SetColor(owner->cellDef.iconLockedTint);
}

void BattlePassItem::Select() {
    // Stays off while the cell is selected; the release step in Deselect turns it on again.
    if (button) button->SetInteractable(false);
    if (yellowRectTransform) yellowRectTransform->Object().SetActive(true);
    Grow(yellowRectTransform, HighlightScale, SelectSeconds, Ease::OutQuint);
    Grow(shadowRectTransform, HighlightScale, SelectSeconds, Ease::OutQuint);
    Grow(buttonRectTransform, ButtonScale, SelectSeconds, Ease::OutQuint);
    const Ref<BattlePass> owner = battlePass;
    auto done = [owner] {
        if (owner) owner->OnSelectComplete();
    };
    const TweenHandle badge = Grow(levelRectTransform, BadgeScale, SelectSeconds, Ease::OutQuint);
    // The strip takes no taps until done has run, so without a badge to animate it is called here
    // directly.
    if (badge.IsActive())
        badge.OnComplete(done);
    else
        done();
}

void BattlePassItem::Deselect() {
    Grow(shadowRectTransform, 1.0f, DeselectSeconds, Ease::Linear);
    Grow(buttonRectTransform, 1.0f, DeselectSeconds, Ease::Linear);
    Grow(levelRectTransform, 1.0f, DeselectSeconds, Ease::Linear);
    const Ref<RectTransform> highlight = yellowRectTransform;
    const Ref<Button> face = button;
    // Waits for the shrink so the highlight does not vanish at full size. At 0.1 s it is due
    // before the new cell's 0.2 s badge reopens the strip, so it does not hide a highlight
    // selected anew.
    auto release = [highlight, face] {
        if (highlight) highlight->Object().SetActive(false);
        if (face) face->SetInteractable(true);
    };
    const TweenHandle shrink = Grow(yellowRectTransform, 1.0f, DeselectSeconds, Ease::Linear);
    if (shrink.IsActive())
        shrink.OnComplete(release);
    else
        release();
}

void BattlePassItem::OnPointerDown(const PointerEventData& data) {
    PointerTap::Down(pointerId, data);
}

void BattlePassItem::OnPointerClick(const PointerEventData& data) {
    if (PointerTap::Click(pointerId, data)) {
        if (battlePass) battlePass->Select(*this);
    }
}

} // namespace pombel
