#pragma once

namespace pombel {

struct Collision;

// A component that hears solid (non-trigger) contacts. The physics world
// calls these after each fixed step, never during it, so a callback may
// destroy or deactivate anything: OnCollisionEnter in the first step two
// shapes touch, OnCollisionStay in every later step they still touch. A
// body resting on the ground (height at the ground, see Rigidbody) touches
// the ground the same way, with `collider` null and the normal straight up.
//
// Heard by the components of the collider's object and, when that is a
// child, of the object holding its body; a body's ground contact by the
// components of the body's object. `collision` and the colliders it names
// are valid for the call only.
class CollisionListener {
public:
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}

protected:
    ~CollisionListener() = default;
};

} // namespace pombel
