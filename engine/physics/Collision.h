#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace pombel {

class Collider;

// One point where two solid shapes touch.
struct ContactPoint {
    glm::vec3 point{0.0f};
    // Out of the other side, towards the one hearing: horizontal for a side
    // contact on the ground plane, straight up for resting on the ground.
    glm::vec3 normal{0.0f};
};

// A solid contact as the side hearing it sees it.
struct Collision {
    Collider* collider = nullptr;     // the other side; null when it is the ground
    Collider* thisCollider = nullptr; // this side's collider; null for a ground contact
    std::vector<ContactPoint> contacts;

    bool IsGround() const { return collider == nullptr; }
};

} // namespace pombel
