/*
 * Each frame aims the object at the main camera's position mirrored through its own.
 */
#include "game/fighters/LookAtCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace pombel {

void LookAtCamera::Start() {
    if (Camera* camera = Camera::Main(GetWorld())) camTransform = camera->Object();
}

void LookAtCamera::Update() {
    if (!camTransform) return;
    Transform& self = GetTransform();
    // With the object at x = 3 and the camera at 1, the target is 5.
    self.LookAt(2.0f * self.Position() - camTransform->GetTransform().Position());
}

} // namespace pombel
