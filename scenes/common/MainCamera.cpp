/*
 * Makes camera objects from plain numbers. The follow version first builds the ordinary tagged
 * camera and then puts a controller on the same object, so both kinds share one setup.
 */
#include "scenes/common/MainCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/fighters/CameraController.h"

namespace pombel {

Camera& AddMainCamera(Scene& scene, glm::vec3 position, glm::vec3 target, float fieldOfView) {
    SceneObject& object = scene.CreateObject("Main Camera");
    object.SetTag(Camera::MainCameraTag);
    object.GetTransform().SetPosition(position);
    object.GetTransform().LookAt(target);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.clearFlags = CameraClearFlags::Sky;
    return camera;
}

CameraController& AddFollowCamera(Scene& scene, const FollowCameraDef& def) {
    // Placed where it will follow from; the controller takes over before the first frame.
    const glm::vec3 offset{0.0f, def.offsetHeight, -def.offsetDistance};
    // The offset serves as a world position here because the camera looks at the origin; with the
    // default numbers it stands at (0, 11, -10).
    Camera& camera = AddMainCamera(scene, offset, glm::vec3(0.0f), def.fieldOfView);
    CameraController& follow = camera.Object().AddComponent<CameraController>();
    follow.offsetDistance = def.offsetDistance;
    follow.offsetHeight = def.offsetHeight;
    follow.smoothing = def.smoothing;
    follow.rotateSpeed = def.rotateSpeed;
    return follow;
}

} // namespace pombel
