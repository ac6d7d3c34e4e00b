/*
 * Turns a press or a held drag into a rating and moves the star's two layers between lit and
 * unlit. The panel answers by calling SetOn on its stars, so the lit state comes from there.
 */
#include "game/outreach/Star.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/outreach/ReviewPanel.h"

namespace pombel {

int Star::Number() const {
    return Object().GetTransform().SiblingIndex() + 1;
}

void Star::OnPointerDown(const PointerEventData&) {
    if (reviewPanel) reviewPanel->SetStars(Number());
}

void Star::OnPointerEnter(const PointerEventData& data) {
    if (data.held && reviewPanel) reviewPanel->SetStars(Number());
}

// Lit puts the bottom layer at 0 and the top at 6; unlit puts them at 3.5 and 0.
void Star::SetOn(bool on) {
    if (bottomRectTransform)
        bottomRectTransform->SetAnchoredPosition({0.0f, on ? 0.0f : OffBottomY});
    if (!topRectTransform) return;
    topRectTransform->SetAnchoredPosition({0.0f, on ? OnTopY : 0.0f});
    if (Image* image = topRectTransform->Object().GetComponent<Image>())
        image->SetColor(on ? activatedColor : deactivatedColor);
}

} // namespace pombel
