#pragma once

#include "engine/anim/AnimatorMoveReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class ThirdPersonCharacter;

// On the player's model: hands the model's animation movement to the
// ThirdPersonCharacter on the fighter above it.
class AnimatorMovement : public Component, public AnimatorMoveReceiver {
public:
    Ref<ThirdPersonCharacter> character; // from the object's parent, at creation

    void Awake() override;
    void OnAnimatorMove(Animator& animator) override;
};

} // namespace pombel
