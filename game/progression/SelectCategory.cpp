/*
 * Animates a category tab between its selected and resting looks and forwards its taps to
 * SkinManager::ShowCategory. The wardrobe disables its widget group, calls Deselect on the old tab
 * and Select on the new one, and waits for the new tab to call OnItemUIClickComplete. It must
 * therefore set `skinManager` before Select runs.
 */
#include "game/progression/SelectCategory.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/PointerTap.h"
#include "game/progression/SkinManager.h"

namespace pombel {

void SelectCategory::Select() {
    const SkinManager* wardrobe = skinManager.Get();
    if (backgroundImage && wardrobe) backgroundImage->SetColor(wardrobe->backgroundSelectedColor);
    // The selected tab's own button stays off until Deselect releases it.
    if (button) button->SetInteractable(false);
    if (shadowRectTransform) {
        TweenScale(shadowRectTransform->GetTransform(), SelectedScale, SelectSeconds)
            .SetEase(Ease::OutQuint);
    }
    if (yellowRectTransform) {
        yellowRectTransform->Object().SetActive(true);
        TweenScale(yellowRectTransform->GetTransform(), SelectedScale, SelectSeconds)
            .SetEase(Ease::OutQuint);
    }
    const Ref<SkinManager> done = skinManager;
    // With no button to grow there is no tween to wait for, so completion is reported at once;
    // otherwise the wardrobe would stay disabled.
    if (!buttonRectTransform) {
        if (done) done->OnItemUIClickComplete();
        return;
    }
    TweenScale(buttonRectTransform->GetTransform(), SelectedButtonScale, SelectSeconds)
        .SetEase(Ease::OutQuint)
        .OnComplete([done] {
            if (done) done->OnItemUIClickComplete();
        });
}

void SelectCategory::Deselect() {
    const SkinManager* wardrobe = skinManager.Get();
    if (backgroundImage && wardrobe) backgroundImage->SetColor(wardrobe->backgroundDeselectedColor);
    if (shadowRectTransform)
        TweenScale(shadowRectTransform->GetTransform(), 1.0f, DeselectSeconds)
            .SetEase(Ease::Linear);
    if (buttonRectTransform)
        TweenScale(buttonRectTransform->GetTransform(), 1.0f, DeselectSeconds)
            .SetEase(Ease::Linear);
    const Ref<RectTransform> highlight = yellowRectTransform;
    const Ref<Button> face = button;
    // Shared by both paths below: run directly without a highlight, or after the highlight has
    // shrunk, so it does not vanish at full size. The shrink takes 0.1 s against the 0.2 s growth
    // of the new tab's button.
    auto release = [highlight, face] {
        if (highlight) highlight->Object().SetActive(false);
        if (face) face->SetInteractable(true);
    };
    if (!yellowRectTransform) {
        release();
        return;
    }
    TweenScale(yellowRectTransform->GetTransform(), 1.0f, DeselectSeconds)
        .SetEase(Ease::Linear)
        .OnComplete(release);
}

void SelectCategory::OnPointerDown(const PointerEventData& data) {
    PointerTap::Down(pointerId, data);
}

void SelectCategory::OnPointerClick(const PointerEventData& data) {
    if (PointerTap::Click(pointerId, data)) {
        if (skinManager) skinManager->ShowCategory(*this);
    }
}

} // namespace pombel
