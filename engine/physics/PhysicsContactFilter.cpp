/*
 * Answers two questions Box2D asks during its step, both from the collider entry kept in each
 * fixture's user data. ShouldCollide decides by layer whether a pair gets a contact at all;
 * PreSolve then disables touching solid contacts that must not push.
 */
#include "engine/physics/PhysicsContactFilter.h"

#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsLayers.h"

namespace pombel {
namespace {

bool IsMovedBySolver(const PhysicsColliderEntry& entry) {
    return entry.owner && !entry.owner->kinematic;
}

bool HeightsMeet(const PhysicsColliderEntry& a, const PhysicsColliderEntry& b) {
    // Both ranges include their ends, so 0..1 and 1..2 still meet.
    return a.bottom <= b.top && b.bottom <= a.top;
}

} // namespace

PhysicsColliderEntry* PhysicsContactFilter::EntryOf(const b2Fixture* fixture) {
    return reinterpret_cast<PhysicsColliderEntry*>(
        const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool PhysicsContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const PhysicsColliderEntry* a = EntryOf(fixtureA);
    const PhysicsColliderEntry* b = EntryOf(fixtureB);
    if (!a || !b) return false;
    return layers.Collides(a->layer, b->layer);
}

void PhysicsContactFilter::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
    const PhysicsColliderEntry* a = EntryOf(contact->GetFixtureA());
    const PhysicsColliderEntry* b = EntryOf(contact->GetFixtureB());
    if (!a || !b) return;
    if ((!IsMovedBySolver(*a) && !IsMovedBySolver(*b)) || !HeightsMeet(*a, *b)) {
        // Box2D enables a contact again on every update, so this holds for one step.
        contact->SetEnabled(false);
    }
}

} // namespace pombel
