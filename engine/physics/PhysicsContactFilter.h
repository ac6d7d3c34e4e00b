#pragma once

#include <box2d/box2d.h>

namespace pombel {

class PhysicsLayers;
struct PhysicsColliderEntry;

// The solver's questions answered from our bookkeeping: which fixture pairs
// may meet at all (the layer matrix), and which solid contacts push. Box2D
// calls these during its step; they never reach game code.
class PhysicsContactFilter final : public b2ContactFilter, public b2ContactListener {
public:
    explicit PhysicsContactFilter(const PhysicsLayers& layers) : layers(layers) {}

    static PhysicsColliderEntry* EntryOf(const b2Fixture* fixture);

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    // Kinematic bodies are dynamic to the solver (so that they meet
    // triggers); here their solid contacts with other kinematic or static
    // shapes are switched off, and so are contacts at heights that miss.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    const PhysicsLayers& layers;
};

} // namespace pombel
