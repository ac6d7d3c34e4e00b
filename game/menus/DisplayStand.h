#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Keeps the podium with the player's display model in front of whatever
// camera shows the menu's backdrop (the backdrop and its drifting camera
// change with the chosen arena), upright and facing it.
class DisplayStand : public Component {
public:
    float distance = 9.0f; // in front of the camera, along its view
    float drop = 1.6f;     // below the view's middle, along the camera's up
    // After the backdrop camera has moved this frame.
    int ExecutionOrder() const override { return LateOrder; }
    void Awake() override { Place(); }
    void LateUpdate() override { Place(); }

    static constexpr int LateOrder = 100;

private:
    void Place();
};

} // namespace pombel
