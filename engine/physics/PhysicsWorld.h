#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PlanarShape.h"

class b2Body;
class b2World;

namespace pombel {

class Collider;
class CollisionReporter;
class PhysicsContactFilter;
class Rigidbody;
class SceneObject;
class World;
struct PhysicsBodyEntry;
struct PhysicsColliderEntry;

// Whether a query sees trigger colliders.
enum class TriggerQuery { Include, Ignore };

struct SphereCastHit {
    Collider* collider = nullptr; // valid for the rest of the frame
    glm::vec3 point{0.0f};        // where the sphere touches it
    glm::vec3 normal{0.0f};       // horizontal, out of the collider
    float distance = 0.0f;        // how far the sphere travelled
};

struct PhysicsSettings {
    float gravity = 9.81f; // world units per second squared, straight down
    float groundHeight = 0.0f;
    int velocityIterations = 8;
    int positionIterations = 3;
    float friction = 0.0f; // bodies slide along walls and one another
    // Kinematic bodies weigh this many times their mass to the solver, so a
    // dynamic body they meet gives way and they do not.
    float kinematicMassScale = 1000.0f;
    // A kinematic body moved farther than this in one step jumped; it is
    // placed there without a velocity that would fling what it touches.
    float teleportDistance = 1.0f;
};

// The physics of the flat arena, a system of the world. Bodies and colliders
// live on the ground plane of a Box2D world (Box2D x = our x, Box2D y = our
// z); heights are ours (see Rigidbody). Each fixed step (0.02 s, after the
// components' FixedUpdate):
//   1. transforms to bodies: new bodies and colliders are placed, moved
//      transforms teleport dynamic bodies, kinematic bodies follow theirs,
//      colliders that moved relative to their body are re-placed;
//   2. the Box2D step;
//   3. dynamic bodies to transforms (plane position, height, yaw, velocity);
//   4. trigger enters, then solid contacts (CollisionListener), delivered
//      only now: callbacks may destroy or deactivate anything.
// Overlaps are read from Box2D's contact list once its step is done, by
// collider pair rather than by fixture, so a fixture re-placed in the middle
// of an overlap does not read as a new meeting.
//
// Trigger rules. A pair meets when at least one collider is a trigger, at
// least one has a body, their layers collide in the matrix, their
// footprints overlap on the plane and their height ranges overlap. When a
// pair starts meeting, OnTriggerEnter(other) goes to the components of
// each side's object, and of the object holding its body when that is an
// ancestor, for every side that is a trigger or has a body; trigger sides
// first. Once per pair until they separate. A collider that is disabled,
// whose object is inactive or being destroyed, takes no part, and a pair is
// dropped the moment a callback takes either side out (so a monster that
// dies at the first weapon's touch hears of no second weapon). Leaving the
// world and coming back (disable, deactivate) counts as a new meeting.
//
// Queries (SphereCast, OverlapSphere) see the poses of the last physics step;
// colliders added since are placed as they stand. They see triggers unless
// told otherwise: the game casts against the trigger volumes of fighters
// and monsters.
class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool IsValid() const { return world != nullptr; }
    const PhysicsSettings& Settings() const { return settings; }
    PhysicsLayers& Layers() { return layers; }
    const PhysicsLayers& Layers() const { return layers; }

    void FixedStep(World& world, float fixedDeltaTime) override;

    // Sweeps a sphere along `direction` (its horizontal part) up to
    // `maxDistance` and returns the nearest collider on a layer in `mask`
    // whose heights the sphere spans. Colliders the sphere overlaps where it
    // starts are not hit (the caster's own volume, most often).
    std::optional<SphereCastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                            float maxDistance, LayerMask mask = LayerMask::All(),
                                            TriggerQuery triggers = TriggerQuery::Include);
    // Every collider on a layer in `mask` that overlaps the sphere, in the
    // order they joined the world.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                         LayerMask mask = LayerMask::All(),
                                         TriggerQuery triggers = TriggerQuery::Include);
    // Brings every body and collider to its transform now, without
    // stepping; queries then see transforms moved since the last step.
    void SyncTransforms();

    size_t BodyCount() const { return bodies.size(); }
    size_t ColliderCount() const { return colliders.size(); }

    // Joining and leaving; colliders and bodies call these when enabled and
    // disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);

private:
    struct PairKey {
        uint64_t first = 0;
        uint64_t second = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Meeting {
        PairKey key;
        Ref<Collider> a; // serial key.first
        Ref<Collider> b; // serial key.second
    };
    struct Touching {
        PairKey key;
        Collider* a;
        Collider* b;
    };

    void Sync(float dt, bool onlyUnplaced);
    void DropGone();
    void SyncBody(PhysicsBodyEntry& entry, float dt, bool onlyUnplaced);
    void SyncCollider(PhysicsColliderEntry& entry, bool bodiesSynced);
    bool PlacementStands(const PhysicsColliderEntry& entry) const;
    void ApplyMass(PhysicsBodyEntry& entry);
    void PlaceFixture(PhysicsColliderEntry& entry, const PlanarShape& shape, bool trigger);
    void RemoveFixture(PhysicsColliderEntry& entry);
    bool Reshape(PhysicsColliderEntry& entry, const PlanarShape& shape);
    void PlaceBody(PhysicsBodyEntry& entry);
    PhysicsBodyEntry* OwnerOf(const Collider& collider) const;
    PhysicsBodyEntry* CurrentOwner(PhysicsColliderEntry& entry, bool unmoved) const;
    bool LineageStands(const PhysicsColliderEntry& entry) const;
    void WriteBack(float dt);
    std::vector<Meeting> CollectNewMeetings();
    void Deliver(const Meeting& meeting);
    bool IsLive(const Ref<Collider>& collider, uint64_t serial) const;
    bool IsLive(const Meeting& meeting) const;
    void SendTo(Collider& self, Collider& other, const Meeting& meeting);

    PhysicsSettings settings;
    PhysicsLayers layers;
    uint64_t seenLayerVersion = 0;
    std::unique_ptr<PhysicsContactFilter> filter;
    std::unique_ptr<CollisionReporter> collisions;
    std::unique_ptr<b2World> world;
    b2Body* staticBody = nullptr;

    std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
    std::unordered_map<const SceneObject*, PhysicsBodyEntry*> bodiesByObject;
    uint64_t bodySetVersion = 0; // changes whenever a body joins or leaves
    std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;
    uint64_t nextSerial = 1;
    bool hasUnplaced = false;
    std::vector<PairKey> meeting; // pairs overlapping after the last step, sorted
    // Buffers reused from step to step and query to query.
    std::vector<PairKey> wasMeeting;
    std::vector<Touching> touching;
    std::vector<PhysicsColliderEntry*> queryFound;
};

// The world's physics, made on first use.
PhysicsWorld& Physics(World& world);

} // namespace pombel
