/*
 * Links a UI toggle to one feedback type: a change to on writes the type to the panel, and each
 * change recolours the image and locks the toggle while it is on. Awake looks up the components
 * the other methods use.
 */
#include "game/outreach/FeedbackToggle.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/outreach/FeedbackPanel.h"

namespace pombel {

void FeedbackToggle::Awake() {
    rectTransform = GetComponent<RectTransform>();
    toggle = GetComponent<Toggle>();
    if (!toggle) return;
    const Ref<FeedbackToggle> self(this);
    toggle->OnValueChanged().AddListener([self](bool value) {
        if (self) self->OnValueChanged(value);
    });
    // The listener hears of changes, so the starting state is drawn here.
    Show(toggle->IsOn());
}

void FeedbackToggle::OnValueChanged(bool value) {
    // Switching off writes nothing, so the type picked by another toggle stands whichever event
    // comes first.
    if (value && feedbackPanel) feedbackPanel->feedbackType = feedbackType;
    Show(value);
}

void FeedbackToggle::Show(bool on) {
    if (image) image->SetColor(on ? selectedColor : defaultColor);
    if (toggle) toggle->SetInteractable(!on);
}

void FeedbackToggle::OnPointerDown(const PointerEventData&) {
    if (!toggle || !toggle->IsInteractable() || !rectTransform) return;
    initialAnchorPos = rectTransform->AnchoredPosition();
    rectTransform->SetAnchoredPosition(PressedPosition);
}

void FeedbackToggle::OnPointerUp(const PointerEventData&) {
    if (!toggle || !toggle->IsInteractable() || !rectTransform) return;
    rectTransform->SetAnchoredPosition(initialAnchorPos);
}

} // namespace pombel
