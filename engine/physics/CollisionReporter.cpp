/*
 * Turns the contacts Box2D holds after a step into enter and stay calls on listeners. Collect
 * copies what it needs out of the Box2D world, marks each contact fresh or not against the
 * previous step's touching and onGround, then replaces those two lists. Deliver makes the calls
 * from lists moved out of the members, checking again before each call that both sides still live.
 * Collect has to run once per step, with Deliver after it: a second Collect would discard
 * undelivered contacts and no longer see them as fresh.
 */
#include "engine/physics/CollisionReporter.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsContactFilter.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/Rigidbody.h"

namespace pombel {
namespace {

// A body this close above the ground is resting on it.
constexpr float GroundTolerance = 1e-4f;

// A component counts as gone as soon as any object above it is being destroyed, not just its own.
bool IsGone(const Component& component) {
    if (component.IsDestroying()) return true;
    for (const Transform* t = &component.GetTransform(); t; t = t->Parent()) {
        if (t->Object().IsDestroying()) return true;
    }
    return false;
}

// Stricter than being enabled: something already marked for destruction hears nothing more, even
// if it still reads as active.
bool TakesPart(const Component& component) {
    return component.IsActiveAndEnabled() && !IsGone(component);
}

// The listeners of `objects`, in component order, as refs: a callback may
// free any of them.
std::vector<Ref<Component>> ListenersOf(std::initializer_list<SceneObject*> objects) {
    std::vector<Ref<Component>> found;
    for (SceneObject* object : objects) {
        if (!object) continue;
        for (const auto& component : object->Components()) {
            // CollisionListener is not a Component, so a dynamic_cast finds the components that
            // implement it as well.
            if (dynamic_cast<CollisionListener*>(component.get()))
                found.emplace_back(component.get());
        }
    }
    return found;
}

// Null when the body sits on the collider's own object, so that object's listeners are not
// gathered twice.
SceneObject* BodyObjectBeside(const Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    if (!body || &body->Object() == &collider.Object()) return nullptr;
    return &body->Object();
}

} // namespace

void CollisionReporter::Collect(b2World& world,
                                const std::vector<std::unique_ptr<PhysicsBodyEntry>>& bodies,
                                const std::vector<std::unique_ptr<PhysicsColliderEntry>>& colliders,
                                float groundHeight) {
    pairs.clear();
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Disabled: the solver left the pair alone this step (two shapes it
        // does not move, or heights that miss).
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        const PhysicsColliderEntry* a = PhysicsContactFilter::EntryOf(fa);
        const PhysicsColliderEntry* b = PhysicsContactFilter::EntryOf(fb);
        if (!a || !b) continue;

        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        glm::vec3 normal{manifold.normal.x, 0.0f, manifold.normal.y}; // Box2D's: from A to B
        // The lower serial goes first, so a pair has one key whichever way round Box2D holds it:
        // serials 7 and 3 give {3, 7}. The normal flips with the swap and still points from a to
        // b.
        if (a->serial > b->serial) {
            std::swap(a, b);
            normal = -normal;
        }
        // Heights are ours: the middle of the span both shapes cover.
        const float height = 0.5f * (std::max(a->bottom, b->bottom) + std::min(a->top, b->top));
        Touch touch{{a->serial, b->serial},
                    Ref<Collider>(a->collider),
                    Ref<Collider>(b->collider),
                    false,
                    normal,
                    {}};
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
            touch.points.push_back({manifold.points[i].x, height, manifold.points[i].y});
        pairs.push_back(std::move(touch));
    }
    // Sorting puts equal keys side by side, as std::unique needs, and leaves the keys in the order
    // the next step's binary_search relies on.
    std::sort(pairs.begin(), pairs.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Box2D may hold two contacts for one pair (a re-placed fixture): one is enough.
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                pairs.end());
    std::vector<PairKey> keys;
    keys.reserve(pairs.size());
    for (Touch& touch : pairs) {
        // touching still holds the previous step's keys here and is replaced only after the loop.
        // A pair that parted for one step is therefore fresh again when it comes back.
        touch.fresh = !std::binary_search(touching.begin(), touching.end(), touch.key);
        keys.push_back(touch.key);
    }
    touching = std::move(keys);

    ground.clear();
    // One pass over the colliders: which bodies have a solid shape.
    std::vector<bool> solid(bodies.size(), false);
    for (const auto& c : colliders) {
        if (c->owner && !c->trigger && c->fixture && c->owner->index < solid.size())
            solid[c->owner->index] = true;
    }
    std::vector<Ref<Rigidbody>> nowOnGround;
    // Kinematic bodies and bodies without a solid collider get no ground contact. With the ground
    // at 0, a height of 0.00005 is within the tolerance and touches; 0.001 does not.
    for (const auto& body : bodies) {
        if (body->kinematic || !body->body || !solid[body->index] ||
            body->height > groundHeight + GroundTolerance)
            continue;
        Rigidbody* rb = body->rigidbody;
        // Fresh when the previous step's list does not name this body; that list is replaced only
        // after the loop.
        const bool fresh = std::none_of(onGround.begin(), onGround.end(),
                                        [rb](const Ref<Rigidbody>& r) { return r.Get() == rb; });
        const b2Vec2 p = body->body->GetPosition();
        ground.push_back({Ref<Rigidbody>(rb), fresh, {p.x, groundHeight, p.y}});
        nowOnGround.emplace_back(rb);
    }
    onGround = std::move(nowOnGround);
}

void CollisionReporter::Deliver(const LiveTest& isLive) {
    // Moved out first: a callback may step nothing, but it may add or free
    // anything, and the next step collects afresh.
    const std::vector<Touch> toDeliver = std::move(pairs);
    const std::vector<GroundTouch> grounded = std::move(ground);
    pairs.clear();
    ground.clear();
    // Pairs go before ground contacts, and in key order, so the order of calls does not depend on
    // how Box2D lists its contacts.
    for (const Touch& touch : toDeliver)
        DeliverPair(touch, isLive);
    for (const GroundTouch& touch : grounded)
        DeliverGround(touch);
}

void CollisionReporter::DeliverPair(const Touch& touch, const LiveTest& isLive) {
    const auto live = [&] {
        return isLive(touch.a, touch.key.first) && isLive(touch.b, touch.key.second);
    };
    if (!live()) return;
    // Each side in turn, a first; the pair is checked again before every call.
    for (int side = 0; side < 2; ++side) {
        if (!live()) return;
        Collider& self = side == 0 ? *touch.a : *touch.b;
        Collider& other = side == 0 ? *touch.b : *touch.a;
        Collision collision{&other, &self, {}};
        // touch.normal points from a to b, but a listener gets it pointing towards its own side.
        // For a that is from b to a, hence the minus sign.
        const glm::vec3 normal = side == 0 ? -touch.normal : touch.normal;
        for (const glm::vec3& point : touch.points)
            collision.contacts.push_back({point, normal});
        // The list is fixed before this side's first call, so a listener that a callback adds is
        // not called for this side in this delivery.
        for (const Ref<Component>& listener :
             ListenersOf({&self.Object(), BodyObjectBeside(self)})) {
            // If either collider has gone, the pair ends for both sides; a listener that is gone
            // or disabled loses only its own call.
            if (!live()) return;
            Component* c = listener.Get();
            if (!c || !TakesPart(*c)) continue;
            // Not null here: ListenersOf kept only components that pass this same cast.
            auto* hearing = dynamic_cast<CollisionListener*>(c);
            if (touch.fresh) {
                hearing->OnCollisionEnter(collision);
            } else {
                hearing->OnCollisionStay(collision);
            }
        }
    }
}

void CollisionReporter::DeliverGround(const GroundTouch& touch) {
    // There is no second collider to test, so the contact lasts while the body is in the physics
    // world and takes part. A callback that disables the body ends the remaining calls.
    const auto live = [&] {
        const Rigidbody* rb = touch.body.Get();
        return rb && rb->IsInPhysicsWorld() && TakesPart(*rb);
    };
    if (!live()) return;
    const Collision collision{nullptr, nullptr, {{touch.point, {0.0f, 1.0f, 0.0f}}}};
    for (const Ref<Component>& listener : ListenersOf({&touch.body->Object()})) {
        if (!live()) return;
        Component* c = listener.Get();
        if (!c || !TakesPart(*c)) continue;
        auto* hearing = dynamic_cast<CollisionListener*>(c);
        if (touch.fresh) {
            hearing->OnCollisionEnter(collision);
        } else {
            hearing->OnCollisionStay(collision);
        }
    }
}

} // namespace pombel
