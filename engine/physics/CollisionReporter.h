#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class b2World;

namespace pombel {

class Collider;
class Rigidbody;
struct PhysicsBodyEntry;
struct PhysicsColliderEntry;

// The solid contacts of one physics world, read once its step is done and
// handed to the CollisionListeners after it (internal to engine/physics).
// Pairs are tracked by collider serial, as the triggers are, so a fixture
// re-placed in the middle of a contact does not touch anew.
class CollisionReporter {
public:
    // Whether a collider is still the one that joined with `serial` and
    // still takes part; asked again before every call.
    using LiveTest = std::function<bool(const Ref<Collider>&, uint64_t serial)>;

    // After the step and the write-back: every touching solid pair that the
    // solver pushed apart, and every body whose height is at the ground.
    void Collect(b2World& world, const std::vector<std::unique_ptr<PhysicsBodyEntry>>& bodies,
                 const std::vector<std::unique_ptr<PhysicsColliderEntry>>& colliders,
                 float groundHeight);
    // Pairs first, by serial, then ground contacts in body order.
    void Deliver(const LiveTest& isLive);

private:
    struct PairKey {
        uint64_t first = 0;
        uint64_t second = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        PairKey key;
        Ref<Collider> a; // serial key.first
        Ref<Collider> b; // serial key.second
        bool fresh = false;
        glm::vec3 normal{0.0f}; // from a towards b
        std::vector<glm::vec3> points;
    };
    struct GroundTouch {
        Ref<Rigidbody> body;
        bool fresh = false;
        glm::vec3 point{0.0f};
    };

    void DeliverPair(const Touch& touch, const LiveTest& isLive);
    void DeliverGround(const GroundTouch& touch);

    std::vector<PairKey> touching;        // after the last step, sorted
    std::vector<Ref<Rigidbody>> onGround; // after the last step
    std::vector<Touch> pairs;
    std::vector<GroundTouch> ground;
};

} // namespace pombel
