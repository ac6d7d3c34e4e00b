/*
 * Shows the state of one grid cell and passes its taps on to the wardrobe. A press records the
 * pointer, a matching click goes to SkinManager::OnItemUIClick, and the wardrobe's Equip answers
 * with Select on the new cell and Deselect on the old one. Every scene reference is tested before
 * use, so a template may leave parts out.
 */
#include "game/progression/ItemUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/PointerTap.h"
#include "game/progression/SkinManager.h"

namespace pombel {

void ItemUI::SetColors(glm::vec4 itemColor) {
    if (backgroundImage) backgroundImage->SetColor(itemColor);
}

void ItemUI::SetIcon(std::string_view gearSprite) {
    if (iconImage) iconImage->SetSprite(std::string(gearSprite));
}

void ItemUI::Select() {
    if (selectedGameobject) selectedGameobject->SetActive(true);
    if (parentRectTransform) {
        // Two yoyo loops of 0.1 s take 0.2 s, the same as SelectSeconds.
        TweenScale(parentRectTransform->GetTransform(), PulseScale, PulseSeconds)
            .SetLoops(PulseLoops, LoopType::Yoyo)
            .SetEase(Ease::OutQuint);
    }
    // The callback captures its own reference instead of `this` and tests it when it runs.
    const Ref<SkinManager> wardrobe = skinManager;
    Tweens(GetWorld())
        .DelayedCall(SelectSeconds,
                     [wardrobe] {
                         if (wardrobe) wardrobe->OnItemUIClickComplete();
                     })
        .SetUnscaled()
        .SetTarget(*this);
}

void ItemUI::Deselect() {
    if (selectedGameobject) selectedGameobject->SetActive(false);
}

bool ItemUI::IsSelected() const {
    return selectedGameobject && selectedGameobject->ActiveSelf();
}

void ItemUI::OnPointerDown(const PointerEventData& data) {
    PointerTap::Down(pointerId, data);
}

void ItemUI::OnPointerClick(const PointerEventData& data) {
    if (PointerTap::Click(pointerId, data)) {
        if (skinManager) skinManager->OnItemUIClick(*this);
    }
}

} // namespace pombel
