/*
 * Recomputes the stand's place from the main camera at Awake and in every LateUpdate, so it
 * follows when that camera moves or is replaced.
 */
#include "game/menus/DisplayStand.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace pombel {

void DisplayStand::Place() {
    const Camera* camera = Camera::Main(GetWorld());
    if (!camera) return; // no backdrop yet: stays where it is
    const Transform& view = camera->GetTransform();
    const glm::vec3 at = view.Position() + view.Forward() * distance - view.Up() * drop;
    Transform& stand = GetTransform();
    stand.SetPosition(at);
    // Upright, turned to the camera.
    const glm::vec3 toCamera = view.Position() - at;
    // The height difference is left out, which keeps the stand upright: a camera toward +Z gives 0
    // degrees, one toward +X gives 90.
    const float yaw = std::atan2(toCamera.x, toCamera.z) * 180.0f / glm::pi<float>();
    stand.SetRotation(Transform::FromEuler({0.0f, yaw, 0.0f}));
}

} // namespace pombel
