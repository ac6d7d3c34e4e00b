#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

// Drifts its object slowly round a point on scaled time, rising and sinking
// a little, always looking at the point: the arena seen behind the menu.
// Compass degrees: 0 puts the camera on +z of the target, 90 on +x.
class BackdropCamera : public Component {
public:
    glm::vec3 target{0.0f};
    float orbitRadius = 16.0f;
    float height = 9.0f; // above the target
    float startDegrees = 200.0f;
    float degreesPerSecond = 3.0f;
    float bobHeight = 0.5f;
    float bobSeconds = 10.0f;

    void Awake() override { Place(); }
    void LateUpdate() override;

    // Where the camera is `seconds` into the drift.
    glm::vec3 PositionAt(float seconds) const;
    float Elapsed() const { return elapsed; }

private:
    void Place();

    float elapsed = 0.0f;
};

} // namespace pombel
