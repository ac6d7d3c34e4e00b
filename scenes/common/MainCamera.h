#pragma once

#include <glm/vec3.hpp>

namespace pombel {

class Camera;
class CameraController;
class Scene;

// The scene's main camera (tagged so Camera::Main finds it) at `position`,
// looking at `target`, clearing to the sky.
Camera& AddMainCamera(Scene& scene, glm::vec3 position, glm::vec3 target, float fieldOfView);

struct FollowCameraDef {
    float offsetDistance = 10.0f; // behind the player along world -z
    float offsetHeight = 11.0f;   // above it
    float smoothing = 5.0f;       // per second
    float rotateSpeed = 1.5f;     // degrees per frame while Q or E is held
    float fieldOfView = 55.0f;
};

// The main camera trailing the player's fighter (the object tagged
// "Player") from behind and above.
CameraController& AddFollowCamera(Scene& scene, const FollowCameraDef& def);

} // namespace pombel
