#include "scenes/common/MainCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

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

} // namespace pombel
