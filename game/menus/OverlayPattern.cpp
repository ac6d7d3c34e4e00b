/*
 * Moves an overlay between its closed and open poses, by tweens or at once. Opening is a chain:
 * the panel rises while the background fades in, its landing sends the buttons out, and the first
 * button's landing turns input on. Closing turns input off, draws the buttons in, then drops the
 * panel and fades the background before the object is hidden. Handles are tested before use, so an
 * overlay without a background, a panel or buttons still runs through to the end.
 */
#include "game/menus/OverlayPattern.h"

#include <glm/vec4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WidgetGroup.h"
#include "game/menus/MenuLayout.h"
#include "game/menus/OverlayWidgets.h"
#include "game/menus/ScreenMotions.h"

namespace pombel {

namespace {

void SetInput(const OverlayWidgets& overlay, bool on) {
    if (overlay.canvasGroup) overlay.canvasGroup->SetInteractable(on);
}

// Keeps x, since each button has its own place across the panel.
void SetY(const Ref<RectTransform>& rect, float y) {
    if (rect) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void SetBackgroundAlpha(const OverlayWidgets& overlay, float alpha) {
    if (overlay.backgroundImage) overlay.backgroundImage->SetAlpha(alpha);
}

// Moves every button; `onFirstLanded` runs when the first one lands (at
// once when there is none).
void MoveButtons(const OverlayWidgets& overlay, float y, float seconds, Ease ease,
                 std::function<void()> onFirstLanded) {
    // Stays true until a live handle is met, so null entries don't use up the callback.
    bool first = true;
    for (const Ref<RectTransform>& button : overlay.buttonRectTransforms) {
        if (!button) continue;
        TweenHandle tween = TweenAnchorPosY(*button, y, seconds).SetEase(ease);
        // Only one tween carries the callback: with two buttons it runs once, not twice. All of
        // them share one duration, so the first stands for the rest.
        if (first && onFirstLanded) tween.OnComplete(onFirstLanded);
        first = false;
    }
    // With nothing to wait for the chain must go on here, or an overlay without buttons would stay
    // without input after opening and stay visible after closing.
    if (first && onFirstLanded) onFirstLanded();
}

} // namespace

// An overlay that removed itself (the rating prompt when it is not due)
// counts as gone from the moment it asked.
bool OverlayWidgets::IsShown() const {
    return canvasGameobject && !canvasGameobject->IsDestroying() && canvasGameobject->ActiveSelf();
}

bool OverlayWidgets::IsInteractable() const {
    return canvasGroup && canvasGroup->Interactable();
}

void OverlayPattern::Open(const OverlayWidgets& overlay, const OverlayMotion& motion) {
    if (overlay.canvasGameobject) overlay.canvasGameobject->SetActive(true);
    SetInput(overlay, false);
    if (overlay.backgroundImage)
        TweenAlpha(*overlay.backgroundImage, motion.shownAlpha, motion.fadeInSeconds)
            .SetEase(motion.fadeInEase);
    // Holds copies, because it runs when the panel lands, after Open has returned.
    auto buttonsOut = [overlay, motion] {
        MoveButtons(overlay, motion.buttonsOutY, motion.buttonsSeconds, motion.buttonsOutEase,
                    [overlay] { SetInput(overlay, true); });
    };
    if (!overlay.panelRectTransform) {
        buttonsOut();
        return;
    }
    TweenAnchorPosY(*overlay.panelRectTransform, 0.0f, motion.panelSeconds)
        .SetEase(motion.panelInEase)
        .OnComplete(buttonsOut);
}

void OverlayPattern::Close(const OverlayWidgets& overlay, const OverlayMotion& motion) {
    SetInput(overlay, false);
    // The panel and the background wait until the buttons are back at y = 0, behind the panel.
    MoveButtons(overlay, 0.0f, motion.buttonsSeconds, motion.buttonsInEase, [overlay, motion] {
        const Ref<SceneObject> shown = overlay.canvasGameobject;
        auto hide = [shown] {
            if (shown) shown->SetActive(false);
        };
        TweenHandle fade;
        TweenHandle drop;
        if (overlay.backgroundImage)
            fade = TweenAlpha(*overlay.backgroundImage, 0.0f, motion.fadeOutSeconds)
                       .SetEase(motion.fadeOutEase);
        if (overlay.panelRectTransform)
            drop = TweenAnchorPosY(*overlay.panelRectTransform, -MenuLayout::Height,
                                   motion.panelSeconds)
                       .SetEase(motion.panelOutEase);
        // The chosen tween decides when the object goes. If it was not started, its handle is
        // still empty and the object is hidden at once.
        TweenHandle ending = motion.hideWhenPanelDown ? drop : fade;
        if (ending.IsActive())
            ending.OnComplete(hide);
        else
            hide();
    });
}

void OverlayPattern::PlaceClosed(const OverlayWidgets& overlay) {
    if (overlay.canvasGameobject) overlay.canvasGameobject->SetActive(false);
    SetInput(overlay, false);
    SetBackgroundAlpha(overlay, 0.0f);
    SetY(overlay.panelRectTransform, -MenuLayout::Height);
    for (const Ref<RectTransform>& button : overlay.buttonRectTransforms)
        SetY(button, 0.0f);
}

void OverlayPattern::PlaceOpen(const OverlayWidgets& overlay, const OverlayMotion& motion) {
    if (overlay.canvasGameobject) overlay.canvasGameobject->SetActive(true);
    SetInput(overlay, true);
    SetBackgroundAlpha(overlay, motion.shownAlpha);
    SetY(overlay.panelRectTransform, 0.0f);
    for (const Ref<RectTransform>& button : overlay.buttonRectTransforms)
        SetY(button, motion.buttonsOutY);
}

} // namespace pombel
