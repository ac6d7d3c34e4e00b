#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class SceneObject;

// The follow camera: trails the player's fighter from behind and above,
// closing `smoothing` x frame time of the remaining way each frame, always
// looking at it. F stops and resumes following; Q and E turn the offset
// round the fighter by a fixed step per frame.
class CameraController : public Component {
public:
    Ref<SceneObject> cameraTarget; // the object tagged "Player", found before the first frame
    float rotateSpeed = 0.0f;      // degrees per frame; scene data
    float rotate = 0.0f;           // -1, 0 or +1: the keyboard's rotation input
    float offsetDistance = 0.0f;   // behind the target along world -z; scene data
    float offsetHeight = 0.0f;     // above the target; scene data
    float smoothing = 0.0f;        // follow rate per second; scene data
    glm::vec3 offset{0.0f};        // camera position relative to the target
    bool following = true;
    glm::vec3 lastPosition{0.0f}; // where the camera stood at the end of the last frame

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ReadKeys();
};

} // namespace pombel
