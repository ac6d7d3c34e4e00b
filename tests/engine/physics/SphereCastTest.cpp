/*
 * Checks sphere casts, overlap queries and the layer table they filter by. The fixture defines two
 * layers and a mask, Target places kinematic trigger volumes on a layer, and Probe sends a sphere
 * of fixed radius and reach through them. Several tests query without stepping first, so creating,
 * disabling or destroying an object must show in the very next query. Movement by a component is
 * checked after steps have run.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::Body;
using test::Make;
using test::Shape;

constexpr float ProbeRadius = 1.0f;
constexpr float ProbeReach = 2.0f;

class SphereCastScene : public ::testing::Test {
protected:
    // The initialisers below use the members above them, and members are initialised in
    // declaration order. Moving probeMask above the two Define calls would build it before the
    // layers exist.
    World world;
    PhysicsWorld& physics = Physics(world);
    int slime = physics.Layers().Define("Slime");
    int character = physics.Layers().Define("Character");
    LayerMask probeMask = physics.Layers().Mask({"Slime", "Character"});

    SceneObject& Target(const char* name, glm::vec3 position, int layer,
                        Shape shape = Shape::Sphere) {
        // Size 0.5 is a sphere's radius but a box's full edge, so a box target reaches only 0.25
        // from its centre.
        SceneObject& o = Make(world, {name, position, shape, 0.5f, true, Body::Kinematic});
        o.SetLayer(layer);
        return o;
    }
    std::optional<SphereCastHit> Probe(glm::vec3 from = {0, 0, 0}, glm::vec3 dir = {0, 0, 1}) {
        return physics.SphereCast(from, ProbeRadius, dir, ProbeReach, probeMask);
    }
};

struct ProbeCase {
    const char* label;
    glm::vec3 target;
    const char* layer;
    Shape shape;
    bool hit;
    float distance; // when hit
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base next
// to the one from SphereCastScene.
class SphereCastProbe : public SphereCastScene, public ::testing::WithParamInterface<ProbeCase> {};

// The fighters' attack probe: radius 1, up to 2 units ahead, against the
// monsters' and fighters' trigger volumes.
TEST_P(SphereCastProbe, HitsTheNamedLayersAheadWithinReach) {
    const ProbeCase& c = GetParam();
    const int layer = physics.Layers().NameToLayer(c.layer);
    SceneObject& target = Target("Target", c.target, layer, c.shape);
    test::StepSeconds(world, 0.05f);
    const auto hit = Probe();
    ASSERT_EQ(hit.has_value(), c.hit);
    // A miss has no hit data to look at, so the distance in such rows is unused.
    if (!c.hit) return;
    EXPECT_EQ(hit->collider, target.GetComponent<Collider>());
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Only a target straight ahead has a normal pointing back along the cast; the grazing one has
    // a slanted normal.
    if (c.target.x == 0.0f) {
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    }
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-3f);
}

// Head on, the distance is the centre's z minus both radii: 2 - 1.5 = 0.5. For the box it is 3 - 1
// - 0.25 = 1.75, and 3.6 - 1.5 = 2.1 is past the reach of 2. Sideways, 1.6 exceeds the radii's sum
// of 1.5, while 1.4 still touches at 2 - sqrt(1.5² - 1.4²), about 1.4615.
INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCastProbe,
    ::testing::Values(
        ProbeCase{"SlimeAhead", {0, 0, 2}, "Slime", Shape::Sphere, true, 0.5f},
        ProbeCase{"CharacterNearReach", {0, 0, 3.4f}, "Character", Shape::Sphere, true, 1.9f},
        ProbeCase{"BoxAhead", {0, 0, 3}, "Slime", Shape::Box, true, 1.75f},
        ProbeCase{"BeyondReach", {0, 0, 3.6f}, "Slime", Shape::Sphere, false, 0},
        ProbeCase{"OtherLayer", {0, 0, 2}, "Default", Shape::Sphere, false, 0},
        ProbeCase{"Behind", {0, 0, -2}, "Slime", Shape::Sphere, false, 0},
        ProbeCase{"OffToTheSide", {1.6f, 0, 1}, "Slime", Shape::Sphere, false, 0},
        ProbeCase{"GrazingTheSide", {1.4f, 0, 2}, "Character", Shape::Sphere, true, 1.4615f},
        ProbeCase{"HighAbove", {0, 3, 2}, "Slime", Shape::Sphere, false, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SphereCastScene, NearestHitWinsAndTheCastersOwnVolumeIsIgnored) {
    SceneObject& self = Target("Self", {0, 0, 0}, character);
    SceneObject& far = Target("Far", {0, 0, 3}, slime);
    SceneObject& near = Target("Near", {0.3f, 0, 2}, character);
    (void)self;
    (void)far;
    // Probe names no caster. Self is on a masked layer and surrounds the start point, yet the
    // answer has to be Near, which is hit at about 0.53 against 1.5 for Far.
    const auto hit = Probe();
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &near);
}

TEST_F(SphereCastScene, TriggersCanBeLeftOut) {
    Target("Slime", {0, 0, 2}, slime);
    EXPECT_TRUE(physics.SphereCast({0, 0, 0}, ProbeRadius, {0, 0, 1}, ProbeReach, probeMask,
                                   TriggerQuery::Include));
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, ProbeRadius, {0, 0, 1}, ProbeReach, probeMask,
                                    TriggerQuery::Ignore));
}

TEST_F(SphereCastScene, DisabledAndInactiveTargetsAreNotHit) {
    SceneObject& a = Target("A", {0, 0, 2}, slime);
    a.GetComponent<Collider>()->SetEnabled(false);
    SceneObject& b = Target("B", {0.2f, 0, 2.5f}, slime);
    b.SetActive(false);
    // No step runs between the changes and the casts, so both switches must count at once.
    EXPECT_FALSE(Probe());
    b.SetActive(true);
    EXPECT_TRUE(Probe());
}

TEST_F(SphereCastScene, TargetDestroyedThisFrameIsNotHit) {
    SceneObject& doomed = Target("Doomed", {0, 0, 2}, slime);
    test::StepSeconds(world, 0.05f);
    ASSERT_TRUE(Probe());
    doomed.Destroy(); // freed at the end of the next frame
    // The object still exists in memory at this point, so queries have to leave out what is marked
    // for destruction.
    EXPECT_FALSE(Probe());
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 2}, 0.5f).empty());
}

TEST_F(SphereCastScene, CastFollowsTheBodyAfterEachStep) {
    SceneObject& slimeObject = Target("Slime", {0, 0, 10}, slime);
    slimeObject.AddComponent<test::StepMover>().velocity = {0, 0, -5};
    test::StepSeconds(world, 0.5f); // z = 7.5
    // The cast can touch centres up to z = 2 + 1 + 0.5 = 3.5 straight ahead, which separates the
    // two positions.
    EXPECT_FALSE(Probe());
    test::StepSeconds(world, 1.0f); // z = 2.5
    EXPECT_TRUE(Probe());
}

// The radii add up to 1.7, so Edge at 1.6 is touched and Out at 3 is not. Masked is close enough,
// but layer 0 is not in the mask.
TEST_F(SphereCastScene, OverlapSphereListsWhatItTouchesOnTheMask) {
    Target("In", {1, 0, 0}, slime);
    Target("Edge", {0, 0, 1.6f}, character);
    Target("Out", {0, 0, 3}, slime);
    Target("Masked", {-1, 0, 0}, 0);
    std::vector<std::string> names;
    for (Collider* c : physics.OverlapSphere({0, 0, 0}, 1.2f, probeMask))
        names.push_back(c->Object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"In", "Edge"}));
}

TEST(PhysicsLayers, NamesIndicesAndMasks) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    const int slime = layers.Define("Slime");
    const int character = layers.Define("Character");
    EXPECT_EQ(slime, 1);
    // Defining a known name again returns its index and uses up no new layer.
    EXPECT_EQ(layers.Define("Slime"), slime);
    EXPECT_EQ(layers.LayerToName(character), "Character");
    EXPECT_EQ(layers.LayerToName(31), "");
    EXPECT_EQ(layers.NameToLayer("Water"), -1);

    LogCapture log;
    const LayerMask mask = layers.Mask({"Slime", "Water", "Character"});
    // The unknown name is left out with a warning and the rest still count: layers 1 and 2 give
    // bits 2 | 4 = 6.
    EXPECT_EQ(mask.bits, (1u << slime) | (1u << character));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Water"));

    // Indices 0 to 2 are taken, so starting at 3 fills the table exactly and the next Define must
    // fail.
    for (int i = 3; i < PhysicsLayers::MaxLayers; ++i)
        layers.Define("L" + std::to_string(i));
    EXPECT_EQ(layers.Define("OneTooMany"), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    layers.SetCollision(slime, character, false);
    // Set as slime against character and asked the other way round: the table is symmetric.
    EXPECT_FALSE(layers.Collides(character, slime));
    EXPECT_TRUE(layers.Collides(slime, slime));
    layers.SetCollision(slime, 40, false);
    // The count includes the earlier error from the full table, so the bad index 40 added exactly
    // one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

} // namespace
} // namespace pombel
