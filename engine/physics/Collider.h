#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PlanarShape.h"

namespace pombel {

class PhysicsWorld;
class Rigidbody;
struct PhysicsColliderEntry;

// The base of every collider. A collider takes part in the physics world
// while it is enabled and its object is active; its tag and layer are its
// object's. Without a Rigidbody on its object or an ancestor it is static;
// otherwise it is part of the nearest such body, and follows it (a collider
// on a child that moves on its own, a weapon in a swinging hand, is
// re-placed every physics step).
//
// Triggers do not push: they report OnTriggerEnter to the components of
// both objects when another collider starts overlapping them (see
// PhysicsWorld for the exact rules).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f}; // in the object's local space

    // Where the collider is now: its footprint on the ground plane and the
    // heights it spans, in world space, from its transform.
    virtual PlanarShape WorldShape() const = 0;
    // The shape's own measures (size; radius and height), which with
    // `center` and the transform decide WorldShape.
    virtual glm::vec3 ShapeSize() const = 0;

    // The body this collider is part of, as the physics world last placed
    // it; null for a static collider or one not in the world.
    Rigidbody* AttachedRigidbody() const;
    bool IsInPhysicsWorld() const { return entry != nullptr; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics = nullptr;
    PhysicsColliderEntry* entry = nullptr;
};

} // namespace pombel
