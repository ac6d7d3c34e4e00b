/*
 * Joins the body to its world's physics when enabled and withdraws it when disabled or destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"

namespace pombel {

Rigidbody::~Rigidbody() {
    if (physics) physics->Unregister(*this);
}

void Rigidbody::OnEnable() {
    Physics(GetWorld()).Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics) physics->Unregister(*this);
}

} // namespace pombel
