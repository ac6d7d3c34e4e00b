/*
 * Joins a Selectable with the click handler interface; listeners subscribe through the event that
 * OnClick returns by reference, and OnPointerClick raises it.
 */
#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace pombel {

// Raises OnClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    explicit Button(bool interactable = true) : Selectable(interactable) {}

    UiEvent<>& OnClick() { return onClick; }
    void OnPointerClick(const PointerEventData& data) override;

private:
    UiEvent<> onClick;
};

} // namespace pombel
