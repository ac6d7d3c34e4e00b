#pragma once

#include <glm/vec3.hpp>

namespace pombel {

class Camera;
class Scene;

// The scene's main camera (tagged so Camera::Main finds it) at `position`,
// looking at `target`, clearing to the sky.
Camera& AddMainCamera(Scene& scene, glm::vec3 position, glm::vec3 target, float fieldOfView);

} // namespace pombel
