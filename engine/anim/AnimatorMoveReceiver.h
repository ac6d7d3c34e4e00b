#pragma once

namespace pombel {

class Animator;

// A component that takes the animation's root motion itself. When a
// component of the animator's object implements this, the animator calls
// OnAnimatorMove once per step, after posing the rig, instead of moving its
// own transform; the receiver reads Animator::DeltaPosition/DeltaRotation
// (the player's mover turns them into the body's velocity).
class AnimatorMoveReceiver {
public:
    virtual void OnAnimatorMove(Animator& animator) = 0;

protected:
    ~AnimatorMoveReceiver() = default;
};

} // namespace pombel
