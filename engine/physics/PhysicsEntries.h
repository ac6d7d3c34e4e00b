#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>
#include <glm/vec3.hpp>

#include "engine/physics/PlanarShape.h"

class b2Body;
class b2Fixture;

namespace pombel {

class Collider;
class Rigidbody;
class Transform;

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
    bool reshaped = false; // a fixture took a new outline: bounds to refresh
    // A body moved to its transform is set there once its colliders are
    // placed (PhysicsWorld::PlaceBody), so its fixtures are measured once, in
    // their new outlines; until then colliders place themselves against the
    // pose it is about to take.
    bool placePending = false;
    b2Vec2 pendingPosition{0.0f, 0.0f};
    float pendingAngle = 0.0f;

    void Move(b2Vec2 position, float angle) {
        placePending = true;
        pendingPosition = position;
        pendingAngle = angle;
    }
    b2Vec2 PlacedPosition() const { return placePending ? pendingPosition : body->GetPosition(); }
    float PlacedAngle() const { return placePending ? pendingAngle : body->GetAngle(); }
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
    // What the collider was last placed from: when none of it changed the
    // placement stands (most of an arena never moves, and a body standing
    // still does not move its colliders). A placement worked out between
    // steps, while a body may lag its transform, does not stand.
    bool placementSettled = false;
    uint32_t placedVersion = 0; // the transform's, read with the pose clean
    glm::vec3 placedCenter{0.0f};
    glm::vec3 placedSize{0.0f};
    // How `owner` was found: the world's body set then, and the transforms
    // from the collider up to the owner's (the owner's last). While no body joined or left and
    // the same parents still lead to it, it is still the owner.
    uint64_t ownerBodies = 0;
    std::vector<const Transform*> lineage;
};

} // namespace pombel
