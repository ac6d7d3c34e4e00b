#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"

namespace pombel {

Collider::~Collider() {
    // OnDisable normally removes it; this covers a world torn down early.
    if (physics) physics->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!entry || !entry->owner) return nullptr;
    return entry->owner->rigidbody;
}

void Collider::OnEnable() {
    Physics(GetWorld()).Register(*this);
}

void Collider::OnDisable() {
    if (physics) physics->Unregister(*this);
}

} // namespace pombel
