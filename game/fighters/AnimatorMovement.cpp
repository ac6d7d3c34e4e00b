/*
 * Relays the animator's move callback to the ThirdPersonCharacter found on the parent at creation;
 * without a parent or that component the callback does nothing.
 */
#include "game/fighters/AnimatorMovement.h"

#include "engine/core/SceneObject.h"
#include "game/fighters/ThirdPersonCharacter.h"

namespace pombel {

void AnimatorMovement::Awake() {
    if (const Transform* parent = GetTransform().Parent())
        character = parent->Object().GetComponent<ThirdPersonCharacter>();
}

void AnimatorMovement::OnAnimatorMove(Animator& /*animator*/) {
    if (character) character->OnAnimatorMove();
}

} // namespace pombel
