/*
 * Moves an object along a circle round a target and keeps it facing that target. LateUpdate adds
 * up scaled time, and the pose is worked out afresh from that total, so no error builds up in the
 * position from frame to frame.
 */
#include "scenes/arena/BackdropCamera.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace pombel {

void BackdropCamera::LateUpdate() {
    elapsed += GetTime().deltaTime;
    Place();
}

glm::vec3 BackdropCamera::PositionAt(float seconds) const {
    // With the defaults the angle is 200 degrees at the start and 230 after 10 seconds; a full
    // circle takes 120.
    const float a = glm::radians(startDegrees + degreesPerSecond * seconds);
    // A bobSeconds of zero or less turns the bobbing off and avoids dividing by zero. With the
    // defaults the peak of +0.5 comes at 2.5 seconds.
    const float bob = bobSeconds > 0.0f
                          ? bobHeight * std::sin(glm::two_pi<float>() * seconds / bobSeconds)
                          : 0.0f;
    return target + glm::vec3(orbitRadius * std::sin(a), height + bob, orbitRadius * std::cos(a));
}

void BackdropCamera::Place() {
    Transform& transform = GetTransform();
    transform.SetPosition(PositionAt(elapsed));
    transform.LookAt(target);
}

} // namespace pombel
