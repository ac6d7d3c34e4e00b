/*
 * Passes pointer clicks on to the listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace pombel {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace pombel
