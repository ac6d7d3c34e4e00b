/*
 * Moves before turning, so the look-at direction starts from the newly followed position; an unset
 * target skips its step.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace pombel {

void VirtualCamera::LateUpdate() {
    Transform& t = GetTransform();
    if (follow) t.SetPosition(follow->GetTransform().Position() + followOffset);
    if (lookAt) t.LookAt(lookAt->GetTransform().Position());
}

} // namespace pombel
