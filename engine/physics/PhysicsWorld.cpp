#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionReporter.h"
#include "engine/physics/PhysicsContactFilter.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/Rigidbody.h"

namespace pombel {
namespace {

// Placements closer than this count as unchanged: re-placing a fixture for
// float noise would only cost time.
constexpr float PlacementTolerance = 1e-4f;
// A dynamic body's transform must differ from the last synced pose by more than this, in distance
// or radians, before it overrides Box2D's own pose.
constexpr float PoseTolerance = 1e-5f;
constexpr float MinimumMass = 1e-3f;
// Rotational inertia as if every body were a disc of this radius.
constexpr float InertiaRadius = 0.5f;

// The body's yaw as Box2D reads it: the angle of the object's right axis,
// counter-clockwise in (x, z).
float PlanarAngle(const Transform& transform) {
    const glm::vec3 right = transform.Right();
    return std::atan2(right.z, right.x);
}

// Plane y is world z and the height is dropped: (1, 5, 2) becomes (1, 2).
b2Vec2 ToPlane(const glm::vec3& v) {
    return {v.x, v.z};
}

// Gone: being destroyed, or under an object that is.
bool IsGone(const Component& component) {
    if (component.IsDestroying()) return true;
    for (const Transform* t = &component.GetTransform(); t; t = t->Parent()) {
        if (t->Object().IsDestroying()) return true;
    }
    return false;
}

bool TakesPart(const Component& component) {
    return component.IsActiveAndEnabled() && !IsGone(component);
}

// An owned collider's footprint is stored in its body's frame, so it is carried out by the body's
// current Box2D pose. The heights are world values from the last SyncCollider and are copied as
// they are.
PlanarShape WorldShapeOf(const PhysicsColliderEntry& entry) {
    if (!entry.owner || !entry.owner->body) return entry.placed;
    const b2Body& body = *entry.owner->body;
    const b2Vec2 p = body.GetPosition();
    PlanarShape shape = entry.placed.ToWorld({p.x, p.y}, body.GetAngle());
    shape.bottom = entry.bottom;
    shape.top = entry.top;
    return shape;
}

} // namespace

PhysicsWorld::PhysicsWorld(PhysicsSettings physicsSettings)
    : settings(physicsSettings), seenLayerVersion(layers.Version()),
      filter(std::make_unique<PhysicsContactFilter>(layers)),
      collisions(std::make_unique<CollisionReporter>()),
      world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
    // Bodies never sleep: a sleeping body skips its contact updates and
    // would miss a trigger that moves onto it.
    world->SetAllowSleeping(false);
    world->SetContactFilter(filter.get());
    world->SetContactListener(filter.get());
    // Carries every collider that has no Rigidbody at or above it. It sits at the origin
    // unrotated, so its frame is the world frame and static footprints need no conversion.
    b2BodyDef staticDef;
    staticDef.type = b2_staticBody;
    staticBody = world->CreateBody(&staticDef);
}

PhysicsWorld::~PhysicsWorld() {
    // Back pointers are cleared while the entries still exist, so a component that outlives the
    // world keeps no dangling pointer.
    for (auto& entry : colliders) {
        entry->collider->physics = nullptr;
        entry->collider->entry = nullptr;
    }
    for (auto& entry : bodies) {
        entry->rigidbody->physics = nullptr;
        entry->rigidbody->entry = nullptr;
    }
    colliders.clear();
    bodies.clear();
    world.reset(); // frees every body and fixture
}

PhysicsWorld& Physics(World& world) {
    return world.GetOrAddSystem<PhysicsWorld>();
}

// ---------------------------------------------------------------- joining

void PhysicsWorld::Register(Collider& collider) {
    if (collider.entry) return;
    auto entry = std::make_unique<PhysicsColliderEntry>();
    entry->collider = &collider;
    // Serials are not reused, so a collider that leaves and joins again counts as a different one
    // and events gathered for its earlier stay no longer match.
    entry->serial = nextSerial++;
    entry->index = colliders.size();
    collider.physics = this;
    collider.entry = entry.get();
    colliders.push_back(std::move(entry));
    // No fixture is made here; the flag makes the next step or query do it.
    hasUnplaced = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    PhysicsColliderEntry* entry = collider.entry;
    if (!entry) return;
    RemoveFixture(*entry);
    const size_t index = entry->index;
    collider.physics = nullptr;
    collider.entry = nullptr;
    // Swap and pop: removing index 0 of three moves the last entry to 0 and corrects its stored
    // index. The last entry simply swaps with itself. The list therefore does not keep joining
    // order, and pop_back frees the entry, so nothing may use it afterwards.
    std::swap(colliders[index], colliders.back());
    colliders[index]->index = index;
    colliders.pop_back();
}

void PhysicsWorld::Register(Rigidbody& rigidbody) {
    if (rigidbody.entry) return;
    const SceneObject* object = &rigidbody.Object();
    if (bodiesByObject.contains(object)) {
        Log::Warning("{} has a second Rigidbody; only the first takes part in physics",
                     rigidbody.ToString());
        return;
    }
    auto entry = std::make_unique<PhysicsBodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->index = bodies.size();
    rigidbody.physics = this;
    rigidbody.entry = entry.get();
    bodiesByObject[object] = entry.get();
    bodies.push_back(std::move(entry));
    ++bodySetVersion;
    hasUnplaced = true;
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
    PhysicsBodyEntry* entry = rigidbody.entry;
    if (!entry) return;
    // Its colliders fall back to static or to a body further up; the next
    // step finds out which. They are the fixtures of its Box2D body (a
    // collider with an owner always has its fixture there), so a body leaving
    // costs its own colliders, not a walk over every collider of the world.
    if (entry->body) {
        std::vector<PhysicsColliderEntry*> owned;
        for (b2Fixture* f = entry->body->GetFixtureList(); f; f = f->GetNext()) {
            if (PhysicsColliderEntry* collider = PhysicsContactFilter::EntryOf(f))
                owned.push_back(collider);
        }
        for (PhysicsColliderEntry* collider : owned) {
            RemoveFixture(*collider);
            collider->owner = nullptr;
            hasUnplaced = true;
        }
        world->DestroyBody(entry->body);
    }
    bodiesByObject.erase(&rigidbody.Object());
    ++bodySetVersion;
    const size_t index = entry->index;
    rigidbody.physics = nullptr;
    rigidbody.entry = nullptr;
    std::swap(bodies[index], bodies.back());
    bodies[index]->index = index;
    bodies.pop_back();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::FixedStep(World& /*world*/, float fixedDeltaTime) {
    if (fixedDeltaTime <= 0.0f) return;
    Sync(fixedDeltaTime, false);
    world->Step(fixedDeltaTime, settings.velocityIterations, settings.positionIterations);
    // Runs before any callback, so handlers read the poses this step produced.
    WriteBack(fixedDeltaTime);
    // Both read before anything is delivered: callbacks may change the world.
    const std::vector<Meeting> meetings = CollectNewMeetings();
    collisions->Collect(*world, bodies, colliders, settings.groundHeight);
    for (const Meeting& m : meetings)
        Deliver(m);
    collisions->Deliver([this](const Ref<Collider>& collider, uint64_t serial) {
        return IsLive(collider, serial);
    });
}

void PhysicsWorld::SyncTransforms() {
    // With a zero dt, kinematic bodies get no velocity. The next step measures from the pose taken
    // here, so a move synced this way pushes nothing.
    Sync(0.0f, false);
}

void PhysicsWorld::Sync(float dt, bool onlyUnplaced) {
    if (onlyUnplaced && !hasUnplaced) return;
    DropGone();
    for (auto& body : bodies)
        SyncBody(*body, dt, onlyUnplaced);
    for (auto& collider : colliders) {
        if (!onlyUnplaced || !collider->fixture) SyncCollider(*collider, !onlyUnplaced);
    }
    for (auto& body : bodies) {
        PlaceBody(*body);
        if (body->massDirty) ApplyMass(*body);
    }
    if (layers.Version() != seenLayerVersion) {
        seenLayerVersion = layers.Version();
        for (auto& collider : colliders) {
            if (collider->fixture) collider->fixture->Refilter();
        }
    }
    hasUnplaced = false;
}

// Objects destroyed since the last step leave now, not at the end of the
// frame: nothing may meet them in the steps left in this frame.
void PhysicsWorld::DropGone() {
    // Gathered first because Unregister reorders and shrinks the list being walked.
    std::vector<Collider*> goneColliders;
    for (auto& entry : colliders) {
        if (IsGone(*entry->collider)) goneColliders.push_back(entry->collider);
    }
    for (Collider* c : goneColliders)
        Unregister(*c);
    std::vector<Rigidbody*> goneBodies;
    for (auto& entry : bodies) {
        if (IsGone(*entry->rigidbody)) goneBodies.push_back(entry->rigidbody);
    }
    for (Rigidbody* r : goneBodies)
        Unregister(*r);
}

void PhysicsWorld::SyncBody(PhysicsBodyEntry& entry, float dt, bool onlyUnplaced) {
    Rigidbody& rb = *entry.rigidbody;
    const Transform& transform = rb.GetTransform();
    const glm::vec3 position = transform.Position();
    const float angle = PlanarAngle(transform);

    if (!entry.body) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ToPlane(position);
        def.angle = angle;
        def.allowSleep = false;
        def.gravityScale = 0.0f; // heights are ours; the plane has no gravity
        entry.body = world->CreateBody(&def);
        entry.syncedPosition = position;
        entry.syncedAngle = angle;
        entry.kinematic = !rb.isKinematic; // forces the flags below
    } else if (onlyUnplaced) {
        return;
    }

    if (entry.kinematic != rb.isKinematic || entry.freezeRotation != rb.freezeRotation) {
        entry.kinematic = rb.isKinematic;
        entry.freezeRotation = rb.freezeRotation;
        entry.body->SetFixedRotation(entry.kinematic || entry.freezeRotation);
        entry.massDirty = true;
    }
    if (entry.mass != rb.mass) entry.massDirty = true;

    b2Body& body = *entry.body;
    const b2Vec2 target = ToPlane(position);
    const bool moved = glm::distance(position, entry.syncedPosition) > PoseTolerance ||
                       std::abs(angle - entry.syncedAngle) > PoseTolerance;
    if (entry.kinematic) {
        b2Vec2 velocity(0.0f, 0.0f);
        const b2Vec2 step = target - ToPlane(entry.syncedPosition);
        if (dt > 0.0f && step.Length() <= settings.teleportDistance) velocity = (1.0f / dt) * step;
        if (body.GetPosition() != target || body.GetAngle() != angle) entry.Move(target, angle);
        body.SetLinearVelocity(velocity);
        body.SetAngularVelocity(0.0f);
    } else {
        if (moved) entry.Move(target, angle);
        body.SetLinearVelocity({rb.velocity.x, rb.velocity.z});
        if (entry.freezeRotation) body.SetAngularVelocity(0.0f);
    }
    entry.height = position.y;
    entry.syncedPosition = position;
    entry.syncedAngle = angle;
}

// Searches from the collider's own object upwards, so the nearest Rigidbody wins; null means
// static.
PhysicsBodyEntry* PhysicsWorld::OwnerOf(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        auto found = bodiesByObject.find(&t->Object());
        if (found != bodiesByObject.end()) return found->second;
    }
    return nullptr;
}

// The owner is looked up again only when a body joined or left, or the
// collider may have changed parents: its pose changed (a reparenting marks
// it) and the parents recorded no longer lead to its body.
PhysicsBodyEntry* PhysicsWorld::CurrentOwner(PhysicsColliderEntry& entry, bool unmoved) const {
    if (entry.ownerBodies == bodySetVersion && (unmoved || (entry.owner && LineageStands(entry))))
        return entry.owner;
    const Collider& collider = *entry.collider;
    PhysicsBodyEntry* owner = OwnerOf(collider);
    entry.ownerBodies = bodySetVersion;
    entry.lineage.clear();
    if (owner) {
        const Transform* body = &owner->rigidbody->GetTransform();
        for (const Transform* t = &collider.GetTransform(); t != body; t = t->Parent())
            entry.lineage.push_back(t);
        entry.lineage.push_back(body);
    }
    return owner;
}

bool PhysicsWorld::LineageStands(const PhysicsColliderEntry& entry) const {
    const Transform* t = &entry.collider->GetTransform();
    for (const Transform* link : entry.lineage) {
        if (t != link) return false;
        t = t->Parent();
    }
    return true;
}

// Nothing else the placement was worked out from changed: the same owner
// (the caller checked), the same measures, kind and layer, and for an owned
// collider a body that was where its transform is.
bool PhysicsWorld::PlacementStands(const PhysicsColliderEntry& entry) const {
    const Collider& collider = *entry.collider;
    return entry.placementSettled && entry.trigger == collider.isTrigger &&
           entry.placedCenter == collider.center && entry.placedSize == collider.ShapeSize() &&
           entry.layer == collider.Object().Layer();
}

void PhysicsWorld::SyncCollider(PhysicsColliderEntry& entry, bool bodiesSynced) {
    Collider& collider = *entry.collider;
    const Transform& transform = collider.GetTransform();
    // The collider and everything above it kept their poses since it was
    // last placed (the version is read with the pose clean).
    const bool unmoved = entry.fixture && entry.placedVersion == transform.Version();
    PhysicsBodyEntry* owner = CurrentOwner(entry, unmoved);
    if (owner != entry.owner) {
        RemoveFixture(entry);
        entry.owner = owner;
    }
    if (unmoved && entry.fixture && PlacementStands(entry)) return;

    const PlanarShape shape = collider.WorldShape();
    entry.placementSettled = bodiesSynced || !owner;
    entry.placedVersion = transform.Version(); // read once WorldShape cleaned the pose
    entry.placedCenter = collider.center;
    entry.placedSize = collider.ShapeSize();
    entry.bottom = shape.bottom;
    entry.top = shape.top;
    PlanarShape placed = shape;
    if (owner) {
        const b2Vec2 p = owner->PlacedPosition();
        placed = shape.ToLocal({p.x, p.y}, owner->PlacedAngle());
    }

    int layer = collider.Object().Layer();
    if (!PhysicsLayers::IsValid(layer)) {
        if (!entry.warnedLayer) {
            Log::Warning("{} is on physics layer {}, outside 0..{}; it collides as \"{}\"",
                         collider.ToString(), layer, PhysicsLayers::MaxLayers - 1,
                         PhysicsLayers::DefaultName);
            entry.warnedLayer = true;
        }
        layer = PhysicsLayers::DefaultLayer;
    }
    const bool layerChanged = layer != entry.layer;
    entry.layer = layer;

    const bool kept = entry.fixture && entry.trigger == collider.isTrigger &&
                      (placed.SameFootprint(entry.placed, PlacementTolerance) ||
                       (owner && Reshape(entry, placed)));
    if (kept) {
        if (layerChanged) entry.fixture->Refilter();
        return;
    }
    // A new fixture takes the old one's place. The overlaps it had are found
    // again in the coming step, and pairs are tracked by collider, so nothing
    // enters twice.
    RemoveFixture(entry);
    PlaceFixture(entry, placed, collider.isTrigger);
}

namespace {

void SetOutline(b2PolygonShape& polygon, const PlanarShape& shape) {
    b2Vec2 points[PlanarShape::MaxVertices];
    for (int i = 0; i < shape.count; ++i)
        points[i].Set(shape.vertices[i].x, shape.vertices[i].y);
    polygon.Set(points, shape.count);
}

} // namespace

// A polygon that moved on its body (a blade swung by the arm) takes its new
// outline in place: no fixture and no contacts made and unmade every step.
// Its body is set where it stands once all its colliders are placed, so the
// broad phase sees the new bounds before the step looks for pairs. Meetings
// are sorted by collider, so the order of the contacts does not show.
bool PhysicsWorld::Reshape(PhysicsColliderEntry& entry, const PlanarShape& shape) {
    if (shape.kind != PlanarShape::Kind::Polygon || entry.fixture->GetType() != b2Shape::e_polygon)
        return false;
    SetOutline(*static_cast<b2PolygonShape*>(entry.fixture->GetShape()), shape);
    entry.owner->reshaped = true;
    entry.placed = shape;
    return true;
}

// Once a step, after its colliders are placed: a body set where its
// transform is, or one whose fixture took a new outline, has every fixture
// measured once, in its new outline and at its new pose.
void PhysicsWorld::PlaceBody(PhysicsBodyEntry& entry) {
    if (!entry.placePending && !entry.reshaped) return;
    entry.body->SetTransform(entry.PlacedPosition(), entry.PlacedAngle());
    entry.placePending = false;
    entry.reshaped = false;
}

void PhysicsWorld::PlaceFixture(PhysicsColliderEntry& entry, const PlanarShape& shape,
                                bool trigger) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (shape.kind == PlanarShape::Kind::Circle) {
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        SetOutline(polygon, shape);
        def.shape = &polygon;
    }
    def.isSensor = trigger;
    def.density = 0.0f; // masses are set per body
    def.friction = settings.friction;
    def.restitution = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&entry);
    b2Body* body = entry.owner ? entry.owner->body : staticBody;
    entry.fixture = body->CreateFixture(&def);
    entry.placed = shape;
    entry.trigger = trigger;
    if (entry.owner) entry.owner->massDirty = true;
}

void PhysicsWorld::RemoveFixture(PhysicsColliderEntry& entry) {
    if (!entry.fixture) return;
    entry.fixture->GetBody()->DestroyFixture(entry.fixture);
    entry.fixture = nullptr;
    if (entry.owner) entry.owner->massDirty = true;
}

void PhysicsWorld::ApplyMass(PhysicsBodyEntry& entry) {
    Rigidbody& rb = *entry.rigidbody;
    // Catches zero and negative masses. The corrected value goes into the component, so the
    // warning does not repeat unless the mass is set too low again.
    if (rb.mass < MinimumMass) {
        Log::Warning("{} has mass {}; using {}", rb.ToString(), rb.mass, MinimumMass);
        rb.mass = MinimumMass;
    }
    b2MassData data;
    data.mass = rb.mass * (entry.kinematic ? settings.kinematicMassScale : 1.0f);
    data.center.SetZero();
    // Disc formula, half m r squared: mass 2 gives 0.5 * 2 * 0.25 = 0.25. Box2D ignores it for
    // bodies with fixed rotation.
    data.I = 0.5f * data.mass * InertiaRadius * InertiaRadius;
    entry.body->SetMassData(&data);
    entry.mass = rb.mass;
    entry.massDirty = false;
}

void PhysicsWorld::WriteBack(float dt) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    for (auto& entry : bodies) {
        if (entry->kinematic || !entry->body) continue;
        Rigidbody& rb = *entry->rigidbody;
        Transform& transform = rb.GetTransform();
        const b2Body& body = *entry->body;
        const b2Vec2 p = body.GetPosition();
        const b2Vec2 v = body.GetLinearVelocity();

        float verticalVelocity = rb.velocity.y;
        if (rb.useGravity) verticalVelocity -= settings.gravity * dt;
        // Uses the velocity already changed by gravity. With gravity 10, dt 0.1, ground 0 and a
        // body at rest at 0.05, the velocity becomes -1 and the height -0.05, so it lands at 0
        // with velocity 0. A rising body is not clamped.
        float height = entry->height + verticalVelocity * dt;
        if (height < settings.groundHeight && verticalVelocity <= 0.0f) {
            // Landed; a body that was already below the ground stays where it was.
            height = entry->height < settings.groundHeight ? entry->height : settings.groundHeight;
            verticalVelocity = 0.0f;
        }

        const glm::vec3 position{p.x, height, p.y};
        if (position != entry->syncedPosition) transform.SetPosition(position);
        const float turned = body.GetAngle() - entry->syncedAngle;
        // The sign flips because a positive turn about +Y takes the right axis from +x towards -z:
        // a quarter turn gives (0, 0, -1), which PlanarAngle reads as minus a quarter turn.
        if (!entry->freezeRotation && turned != 0.0f) {
            transform.SetRotation(glm::angleAxis(-turned, up) * transform.Rotation());
        }
        rb.velocity = {v.x, verticalVelocity, v.y};
        entry->height = height;
        // Read back from the transform, so rounding in its setters does not look like an outside
        // move at the next sync.
        entry->syncedPosition = transform.Position();
        entry->syncedAngle = PlanarAngle(transform);
    }
}

// ---------------------------------------------------------------- triggers

std::vector<PhysicsWorld::Meeting> PhysicsWorld::CollectNewMeetings() {
    touching.clear();
    for (b2Contact* contact = world->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        const PhysicsColliderEntry* a = PhysicsContactFilter::EntryOf(fa);
        const PhysicsColliderEntry* b = PhysicsContactFilter::EntryOf(fb);
        // Box2D knows only the plane, so sensors far above each other also touch there; the
        // heights decide here.
        if (!a || !b || !(a->bottom <= b->top && b->bottom <= a->top)) continue;
        // Lower serial first gives a pair one key, whichever way round Box2D reports it.
        if (a->serial > b->serial) std::swap(a, b);
        touching.push_back({{a->serial, b->serial}, a->collider, b->collider});
    }
    std::sort(touching.begin(), touching.end(),
              [](const Touching& x, const Touching& y) { return x.key < y.key; });

    std::vector<Meeting> fresh;
    wasMeeting.swap(meeting); // last step's pairs; `meeting` fills with this step's
    meeting.clear();
    for (const Touching& t : touching) {
        if (!meeting.empty() && meeting.back() == t.key) continue;
        meeting.push_back(t.key);
        // If the last step had (1,4) and this one has (1,4) and (2,3), only (2,3) is fresh. A pair
        // that parts for one step is fresh again when it returns. The search relies on keys having
        // been stored in sorted order.
        if (!std::binary_search(wasMeeting.begin(), wasMeeting.end(), t.key))
            fresh.push_back({t.key, Ref<Collider>(*t.a), Ref<Collider>(*t.b)});
    }
    return fresh;
}

bool PhysicsWorld::IsLive(const Ref<Collider>& collider, uint64_t serial) const {
    const Collider* c = collider.Get();
    return c && c->entry && c->entry->serial == serial && TakesPart(*c);
}

bool PhysicsWorld::IsLive(const Meeting& m) const {
    return IsLive(m.a, m.key.first) && IsLive(m.b, m.key.second);
}

void PhysicsWorld::Deliver(const Meeting& m) {
    if (!IsLive(m)) return;
    Collider* a = m.a.Get();
    Collider* b = m.b.Get();
    // Triggers hear, and so do colliders with a body; a static solid is never told. For a trigger
    // and a wall, only the trigger side is called.
    const bool aHears = a->isTrigger || a->entry->owner;
    const bool bHears = b->isTrigger || b->entry->owner;
    // Trigger sides first; between two triggers the elder goes first.
    const bool bFirst = b->isTrigger && !a->isTrigger;
    if (bFirst) {
        if (bHears) SendTo(*b, *a, m);
        // Asked again because the first side's handlers may have removed either collider.
        if (aHears && IsLive(m)) SendTo(*a, *b, m);
    } else {
        if (aHears) SendTo(*a, *b, m);
        if (bHears && IsLive(m)) SendTo(*b, *a, m);
    }
}

void PhysicsWorld::SendTo(Collider& self, Collider& other, const Meeting& m) {
    Ref<Collider> otherRef(other);
    std::vector<SceneObject*> receivers{&self.Object()};
    if (self.entry->owner) {
        SceneObject* bodyObject = &self.entry->owner->rigidbody->Object();
        if (bodyObject != receivers.front()) receivers.push_back(bodyObject);
    }
    // Held as Refs in a separate list, since a handler may add or destroy components while the
    // calls go on.
    std::vector<Ref<Component>> listeners;
    for (SceneObject* object : receivers) {
        for (const auto& component : object->Components())
            listeners.emplace_back(component.get());
    }
    for (const Ref<Component>& listener : listeners) {
        // Once either collider has left, the remaining listeners are not called.
        if (!IsLive(m)) return;
        Component* c = listener.Get();
        if (!c || !c->IsActiveAndEnabled() || IsGone(*c)) continue;
        c->OnTriggerEnter(*otherRef);
    }
}

// ---------------------------------------------------------------- queries

namespace {

// Gathers the colliders whose fixtures' boxes overlap the query box, into a
// buffer the world keeps so that a query allocates nothing once warm.
class FixtureGatherer final : public b2QueryCallback {
public:
    explicit FixtureGatherer(std::vector<PhysicsColliderEntry*>& found) : found(found) {
        found.clear();
    }
    bool ReportFixture(b2Fixture* fixture) override {
        if (PhysicsColliderEntry* entry = PhysicsContactFilter::EntryOf(fixture))
            found.push_back(entry);
        // True tells Box2D to go on. It tests enlarged boxes, so these are only candidates;
        // circles and polygons have one box each, so no fixture comes twice.
        return true;
    }
    std::vector<PhysicsColliderEntry*>& found;
};

bool Passes(const PhysicsColliderEntry& entry, LayerMask mask, TriggerQuery triggers, float bottom,
            float top) {
    if (!mask.Contains(entry.layer)) return false;
    if (triggers == TriggerQuery::Ignore && entry.trigger) return false;
    if (entry.bottom > top || bottom > entry.top) return false;
    return TakesPart(*entry.collider); // not destroyed since the last step
}

} // namespace

std::optional<SphereCastHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                                      glm::vec3 direction, float maxDistance,
                                                      LayerMask mask, TriggerQuery triggers) {
    // The sweep runs level: direction (3, 5, 4) has flat length 5 and becomes (0.6, 0.8), with
    // maxDistance measured in the plane. A vertical direction has no flat part and hits nothing.
    // Height counts only as the band origin.y plus or minus radius.
    const glm::vec2 flat{direction.x, direction.z};
    const float length = glm::length(flat);
    if (length <= 0.0f || maxDistance < 0.0f || radius < 0.0f) return std::nullopt;
    Sync(0.0f, true);

    const glm::vec2 start{origin.x, origin.z};
    const glm::vec2 along = flat / length;
    const glm::vec2 end = start + along * maxDistance;
    b2AABB box;
    box.lowerBound.Set(std::min(start.x, end.x) - radius, std::min(start.y, end.y) - radius);
    box.upperBound.Set(std::max(start.x, end.x) + radius, std::max(start.y, end.y) + radius);
    // The buffer is shared by all queries of this world, so its contents last only until the next
    // one starts.
    FixtureGatherer gatherer(queryFound);
    world->QueryAABB(&gatherer, box);

    std::optional<SphereCastHit> best;
    uint64_t bestSerial = 0;
    for (const PhysicsColliderEntry* entry : gatherer.found) {
        if (!Passes(*entry, mask, triggers, origin.y - radius, origin.y + radius)) continue;
        const auto hit = CastCircle(WorldShapeOf(*entry), start, along, maxDistance, radius);
        if (!hit) continue;
        // Equal distances go to the lower serial, so the answer does not depend on the order in
        // which Box2D reports fixtures.
        const bool nearer = !best || hit->distance < best->distance ||
                            (hit->distance == best->distance && entry->serial < bestSerial);
        if (!nearer) continue;
        bestSerial = entry->serial;
        // The height on the collider nearest to the origin: origin 1 against a collider from 2 to
        // 4 gives 2.
        const float y = std::clamp(origin.y, entry->bottom, entry->top);
        best = SphereCastHit{entry->collider,
                             {hit->point.x, y, hit->point.y},
                             {hit->normal.x, 0.0f, hit->normal.y},
                             hit->distance};
    }
    return best;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                   TriggerQuery triggers) {
    std::vector<Collider*> result;
    if (radius < 0.0f) return result;
    Sync(0.0f, true);
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.z - radius);
    box.upperBound.Set(center.x + radius, center.z + radius);
    FixtureGatherer gatherer(queryFound);
    world->QueryAABB(&gatherer, box);
    // Results come out in joining order instead of the order of Box2D's tree.
    std::sort(gatherer.found.begin(), gatherer.found.end(),
              [](const auto* x, const auto* y) { return x->serial < y->serial; });
    for (const PhysicsColliderEntry* entry : gatherer.found) {
        if (!Passes(*entry, mask, triggers, center.y - radius, center.y + radius)) continue;
        // The test is a circle in the plane plus the height band from Passes, so the volume is an
        // upright cylinder: a collider near its rim and top counts although a true sphere would
        // miss it.
        if (WorldShapeOf(*entry).OverlapsCircle({center.x, center.z}, radius))
            result.push_back(entry->collider);
    }
    return result;
}

} // namespace pombel
