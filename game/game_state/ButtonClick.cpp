/*
 * Moves the button's face while a press is held and puts it back on release. The pointer that
 * presses first is stored in pointerId, and further presses are ignored while it is set, so the
 * saved position is the resting one and not the pressed one.
 */
#include "game/game_state/ButtonClick.h"

#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SoundCues.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

void ButtonClick::Awake() {
    pointerId = 0;
    rectTransform = GetComponent<RectTransform>();
    button = GetComponent<Button>();
}

bool ButtonClick::Interactable() const {
    return button && button->IsInteractable();
}

void ButtonClick::OnPointerDown(const PointerEventData& data) {
    if (pointerId != 0 || !Interactable() || !rectTransform) return;
    pointerId = data.pointerId;
    const glm::vec2 position = rectTransform->AnchoredPosition();
    // A face resting at (0, 8) is saved as such, moves to (0, 0) and returns to (0, 8).
    initialAnchorPos = {position, 0.0f};
    rectTransform->SetAnchoredPosition({0.0f, 0.0f});
}

void ButtonClick::OnPointerUp(const PointerEventData& data) {
    // A different pointer's release leaves the face pressed.
    if (data.pointerId != pointerId || !Interactable() || !rectTransform) return;
    rectTransform->SetAnchoredPosition({initialAnchorPos.x, initialAnchorPos.y});
    pointerId = 0;
}

void ButtonClick::OnPointerClick(const PointerEventData&) {
    if (!Interactable()) return;
    if (SoundManager* sound = SoundManager::Instance(GetWorld()))
        sound->PlayOneshot(SoundCues::UIClick);
}

} // namespace pombel
