/*
 * Trails the object tagged "Player". Start builds the offset from height and distance, Update
 * turns it by the keys and moves part of the way from lastPosition towards target plus offset, and
 * LateUpdate records where the camera ended up, which the next Update starts from.
 */
#include "game/fighters/CameraController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/common/GameTags.h"

namespace pombel {

namespace {
constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
}

void CameraController::Start() {
    cameraTarget = GetWorld().FindWithTag(Tags::Player);
    if (!cameraTarget) {
        Log::Warning("{} finds no object tagged \"{}\" to follow; it stays put", ToString(),
                     Tags::Player);
        lastPosition = GetTransform().Position();
        return;
    }
    offset = {0.0f, offsetHeight, -offsetDistance};
    // Starts at the followed spot, so the first frame does not glide in from where the scene
    // placed the camera.
    lastPosition = cameraTarget->GetTransform().Position() + offset;
}

void CameraController::ReadKeys() {
    rotate = 0.0f;
    // Without a keyboard the camera follows with its fixed offset.
    const Platform* platform = Platform::Of(GetWorld());
    if (!platform) return;
    const Input& input = platform->GetInput();
    if (input.GetKeyDown(Key::F)) following = !following;
    // Q wins when both keys are held.
    if (input.GetKey(Key::Q)) {
        rotate = -1.0f;
    } else if (input.GetKey(Key::E)) {
        rotate = 1.0f;
    }
}

void CameraController::Update() {
    ReadKeys();
    if (!cameraTarget) return;
    Transform& camera = GetTransform();
    const glm::vec3 target = cameraTarget->GetTransform().Position();
    if (following) {
        // A fixed step per frame, not per second.
        offset = glm::angleAxis(glm::radians(rotate * rotateSpeed), WorldUp) * offset;
        // The clamp stops a long frame from overshooting: with smoothing 5, a 0.02 s frame closes
        // 0.1 of the way and a 0.5 s frame all of it, not 2.5 times.
        const float t = std::clamp(smoothing * GetTime().deltaTime, 0.0f, 1.0f);
        camera.SetPosition(lastPosition + (target + offset - lastPosition) * t);
    } else {
        // Only the position is held; LookAt below still turns the camera after the target.
        camera.SetPosition(lastPosition);
    }
    camera.LookAt(target);
}

void CameraController::LateUpdate() {
    lastPosition = GetTransform().Position();
}

} // namespace pombel
