#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

class PhysicsWorld;
struct PhysicsBodyEntry;

// A body in the flat physics world. The colliders on its object and its
// descendants are its shape. On the ground plane (x, z) the solver moves it;
// its height is integrated here: `useGravity` pulls it down to the ground,
// never below, and a body without gravity keeps its height unless its
// vertical velocity moves it.
//
// Dynamic bodies are moved by their velocity and pushed by contacts, and
// their transform is written back after every physics step. Moving the
// transform yourself teleports the body at the next step.
//
// Kinematic bodies follow their transform (set by game code or a
// navigation agent); contacts never push them, they push dynamic bodies,
// and they meet triggers of every kind.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    glm::vec3 velocity{0.0f}; // world units per second; read back after each step
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false; // contacts never turn the body
    float mass = 1.0f;

    bool IsInPhysicsWorld() const { return entry != nullptr; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics = nullptr;
    PhysicsBodyEntry* entry = nullptr;
};

} // namespace pombel
