#pragma once

#include "engine/ui/UiBehaviour.h"

namespace pombel {

// Base of the widgets a player operates (buttons, toggles, input fields).
class Selectable : public UiBehaviour {
public:
    // The widget's own switch.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Its own switch, enabled and active, and every group above interactable.
    bool IsInteractable() const;

protected:
    explicit Selectable(bool interactable) : interactable(interactable) {}

private:
    bool interactable;
};

} // namespace pombel
