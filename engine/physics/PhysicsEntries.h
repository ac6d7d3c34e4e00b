#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PlanarShape.h"

class b2Body;
class b2Fixture;

namespace pombel {

class Collider;
class Rigidbody;

// Bookkeeping the physics world keeps for each body and collider it holds.
// Internal to engine/physics.

struct PhysicsBodyEntry {
    Rigidbody* rigidbody = nullptr;
    size_t index = 0; // in the world's body list
    b2Body* body = nullptr;
    glm::vec3 syncedPosition{0.0f}; // the transform as the body last saw it
    float syncedAngle = 0.0f;
    float height = 0.0f;
    bool kinematic = false;
    bool freezeRotation = false;
    float mass = 0.0f;
    bool massDirty = true;
};

struct PhysicsColliderEntry {
    Collider* collider = nullptr;
    uint64_t serial = 0;               // new every time the collider joins the world
    size_t index = 0;                  // in the world's collider list
    PhysicsBodyEntry* owner = nullptr; // null: static
    b2Fixture* fixture = nullptr;
    PlanarShape placed; // footprint in the owner's frame (world frame when static)
    float bottom = 0.0f;
    float top = 0.0f;
    int layer = 0;
    bool trigger = false;
    bool warnedLayer = false;
    // What a static collider was last placed from: when none of it changed
    // the placement stands (most of an arena never moves).
    bool placedStatic = false;
    uint32_t placedVersion = 0;
    glm::vec3 placedCenter{0.0f};
    glm::vec3 placedSize{0.0f};
};

} // namespace pombel
