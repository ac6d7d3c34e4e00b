/*
 * Moves this object to the pose of the chosen virtual camera in each late update, either directly
 * or mixed with the pose held when the choice last changed. The target is read afresh every time,
 * so a blend also lands on a virtual camera that moves. Only position and rotation are written.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/VirtualCamera.h"

namespace pombel {

namespace {
// In-out quadratic: starts and lands gently.
float Smooth(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}
} // namespace

VirtualCamera* CameraBrain::FindLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : GetWorld().FindObjectsOfType<VirtualCamera>()) {
        if (v->Enabled() && (!best || v->priority > best->priority)) best = v;
    }
    return best;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* next = FindLive();
    Transform& t = GetTransform();
    // A change in mid-blend starts from the pose reached so far, so the picture does not jump.
    if (next != live.Get()) {
        live = next ? Ref<VirtualCamera>(*next) : Ref<VirtualCamera>();
        blending = next && blendTime > 0.0f;
        blendElapsed = 0.0f;
        fromPosition = t.Position();
        fromRotation = t.Rotation();
    }
    if (!next) return;
    const Transform& target = next->GetTransform();
    if (!blending) {
        t.SetPosition(target.Position());
        t.SetRotation(target.Rotation());
        return;
    }
    blendElapsed += GetTime().unscaledDeltaTime;
    // With blendTime 2 and 0.5 seconds elapsed, t is 0.25 and k is 0.125.
    const float k = Smooth(std::min(blendElapsed / blendTime, 1.0f));
    t.SetPosition(glm::mix(fromPosition, target.Position(), k));
    t.SetRotation(glm::slerp(fromRotation, target.Rotation(), k));
    if (blendElapsed >= blendTime) blending = false;
}

} // namespace pombel
