/*
 * Builds small scenes in a fresh World, advances simulated time and checks where rigid bodies end
 * up, what they push and which triggers they enter. Physics picks up edits to transforms, parents
 * and components when it steps, so the tests edit a scene, step it, and only then read positions,
 * collider owners or the names collected through LogOf. Expected positions follow from speed times
 * time and from the sizes of the shapes. The last test drives PhysicsWorld directly instead of
 * stepping whole frames, to look at the moment between a destroy and the next physics step.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::Body;
using test::LogOf;
using test::Make;
using test::Shape;

// Slack for positions reached by stepping under motion or contact. Checks on values that should
// not drift use EXPECT_FLOAT_EQ or 1e-4 instead.
constexpr float Near = 0.05f;

struct VelocityCase {
    const char* name;
    glm::vec3 velocity;
    float seconds;
    glm::vec3 expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VelocityCase. Without it a failing case is printed as raw bytes.
void PrintTo(const VelocityCase& motion, std::ostream* out) {
    *out << motion.name;
}

class RigidbodyVelocity : public ::testing::TestWithParam<VelocityCase> {};

TEST_P(RigidbodyVelocity, VelocityMovesTheBodyAndItsTransform) {
    const VelocityCase& c = GetParam();
    World world;
    SceneObject& ball = Make(world, {"Ball", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    auto& rb = *ball.GetComponent<Rigidbody>();
    // The UpAndAcross case expects y to reach 1 after one second at speed 1, which a downward pull
    // would spoil.
    rb.useGravity = false;
    // Game code sets the velocity every frame.
    class Driver : public Component {
    public:
        // Update dereferences this unchecked, so it has to be set before the first step.
        Rigidbody* rb = nullptr;
        glm::vec3 v{0.0f};
        void Update() override { rb->velocity = v; }
    };
    auto& driver = ball.AddComponent<Driver>();
    driver.rb = &rb;
    driver.v = c.velocity;
    // Gives the body its speed before the first frame, so the result does not hang on whether
    // Update or the physics step runs first.
    rb.velocity = c.velocity;
    test::StepSeconds(world, c.seconds);
    const glm::vec3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, c.expected.x, Near);
    EXPECT_NEAR(p.y, c.expected.y, Near);
    EXPECT_NEAR(p.z, c.expected.z, Near);
}

// Each expected position is velocity times seconds from the origin: -3 along z for 0.5 s gives
// -1.5. The lambda turns the name into part of the test name, where GoogleTest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(
    Moves, RigidbodyVelocity,
    ::testing::Values(VelocityCase{"AlongX", {2, 0, 0}, 1.0f, {2, 0, 0}},
                      VelocityCase{"BackAlongZForHalfASecond", {0, 0, -3}, 0.5f, {0, 0, -1.5f}},
                      VelocityCase{"UpAndAcross", {1, 1, 1}, 1.0f, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, GravitySwitchedOnBringsTheBodyToTheGround) {
    World world;
    SceneObject& player =
        Make(world, {"Player", {1, 2, 0}, Shape::Capsule, 0.5f, false, Body::Dynamic});
    auto& rb = *player.GetComponent<Rigidbody>();
    rb.useGravity = false;
    test::StepSeconds(world, 1.0f);
    EXPECT_FLOAT_EQ(player.GetTransform().Position().y, 2.0f); // floats where it was put

    rb.useGravity = true; // round end
    // Short enough to catch the body still on its way down, with a negative vertical speed.
    test::StepSeconds(world, 0.2f);
    EXPECT_LT(player.GetTransform().Position().y, 2.0f);
    EXPECT_LT(rb.velocity.y, 0.0f);
    // The fall has now lasted 1.2 s in all. Covering 2 units in that time takes an acceleration of
    // at least about 2.8, so a much weaker gravity would break the next check.
    test::StepSeconds(world, 1.0f);
    EXPECT_FLOAT_EQ(player.GetTransform().Position().y, 0.0f);
    // Landing also clears the fall speed; it must not go on growing while the body rests.
    EXPECT_FLOAT_EQ(rb.velocity.y, 0.0f);
    EXPECT_NEAR(player.GetTransform().Position().x, 1.0f, 1e-4f);
}

TEST(Rigidbody, DynamicBodyStopsAtAWallAndKinematicPassesThrough) {
    for (Body kind : {Body::Dynamic, Body::Kinematic}) {
        World world;
        Make(world, {"Wall", {2, 0, 0}, Shape::Box, 1.0f, false}); // x from 1.5 to 2.5
        SceneObject& ball = Make(world, {"Ball", {0, 0, 0}, Shape::Sphere, 0.5f, false, kind});
        if (kind == Body::Dynamic) {
            // Set once and not renewed, unlike the per-frame driver above, so nothing keeps
            // pressing the ball into the wall.
            ball.GetComponent<Rigidbody>()->velocity = {2, 0, 0};
        } else {
            ball.AddComponent<test::StepMover>().velocity = {2, 0, 0};
        }
        test::StepSeconds(world, 2.0f);
        const float x = ball.GetTransform().Position().x;
        if (kind == Body::Dynamic) {
            // The wall's near face is at 1.5 and the ball's radius is 0.5, so its centre stops at
            // 1.5 - 0.5 = 1.
            EXPECT_NEAR(x, 1.0f, Near);
        } else {
            // Two seconds at speed 2 give 4, well past the wall's far face at 2.5.
            EXPECT_NEAR(x, 4.0f, Near);
        }
    }
}

TEST(Rigidbody, KinematicBodyPushesDynamicOneAndIsNotPushed) {
    World world;
    SceneObject& pusher =
        Make(world, {"Pusher", {-2, 0, 0}, Shape::Sphere, 0.5f, false, Body::Kinematic});
    SceneObject& ball = Make(world, {"Ball", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    pusher.AddComponent<test::StepMover>().velocity = {2, 0, 0};
    test::StepSeconds(world, 2.0f);
    EXPECT_NEAR(pusher.GetTransform().Position().x, 2.0f, Near);
    // The pusher ends at x = 2 and the centres of two touching balls lie 0.5 + 0.5 = 1 apart, so
    // the ball should be at 3 or beyond. The bound of 2.9 leaves room for slight overlap.
    EXPECT_GT(ball.GetTransform().Position().x, 2.9f);
}

TEST(Rigidbody, MovingTheTransformTeleportsADynamicBody) {
    World world;
    SceneObject& ball = Make(world, {"Ball", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    SceneObject& gate = Make(world, {"Gate", {10, 0, 10}, Shape::Sphere, 0.5f, true});
    // Lets the body take part in a step at the origin first, so the next line moves a body already
    // in the simulation rather than choosing its starting place.
    test::StepSeconds(world, 0.1f);
    ball.GetTransform().SetPosition({10, 0, 10});
    test::StepSeconds(world, 0.1f);
    EXPECT_EQ(LogOf(gate).entered, std::vector<std::string>{"Ball"});
    // The solver must take over the new position, not write its old one back over it.
    EXPECT_NEAR(ball.GetTransform().Position().x, 10.0f, 1e-4f);
}

// A long box turned a quarter about the vertical lies along z: the turn
// reaches the solver, from a static object and from a body turned later.
TEST(Rigidbody, YawOfBoxesReachesThePlane) {
    World world;
    SceneObject& beam = world.CreateObject("Beam");
    // Unturned, the box reaches 2 along x but only 0.1 along z. It covers the probe at x = 1.5 and
    // misses the one at z = 1.5, whose near edge is at 1.3.
    beam.AddComponent<BoxCollider>().size = {4, 1, 0.2f};
    // The probes are triggers without a body, so the beam has to bring the body that a trigger
    // pair needs.
    beam.AddComponent<Rigidbody>().isKinematic = true;
    SceneObject& alongZ = Make(world, {"AlongZ", {0, 0, 1.5f}, Shape::Sphere, 0.2f, true});
    SceneObject& alongX = Make(world, {"AlongX", {1.5f, 0, 0}, Shape::Sphere, 0.2f, true});
    test::StepSeconds(world, 0.1f);
    EXPECT_TRUE(LogOf(alongZ).entered.empty());
    EXPECT_EQ(LogOf(alongX).entered.size(), 1u);

    // The long side now spans z from -2 to 2 and reaches the probe at 1.5.
    beam.GetTransform().SetEulerAngles({0, 90, 0});
    test::StepSeconds(world, 0.1f);
    EXPECT_EQ(LogOf(alongZ).entered.size(), 1u);

    World other;
    SceneObject& wall = other.CreateObject("Wall");
    // Here the turn is in place before the collider exists and before the first step, so it tests
    // the initial placement of a static box.
    wall.GetTransform().SetEulerAngles({0, 90, 0});
    wall.AddComponent<BoxCollider>().size = {4, 1, 0.2f};
    SceneObject& probe =
        Make(other, {"Probe", {0, 0, 1.5f}, Shape::Sphere, 0.2f, false, Body::Kinematic});
    test::StepSeconds(other, 0.1f);
    // The query finds the probe itself as well as the wall. An unturned wall would leave only one
    // hit.
    EXPECT_TRUE(Physics(other).OverlapSphere({0, 0, 1.5f}, 0.2f).size() == 2u);
    (void)probe;
}

TEST(Rigidbody, FreeBodyTurnsItsTransformWithTheSolver) {
    World world;
    // An off-centre push on a box spins it; the yaw comes back to the transform.
    SceneObject& crate = Make(world, {"Crate", {0, 0, 0}, Shape::Box, 1.0f, false, Body::Dynamic});
    // At z = 0.4 the pusher meets the crate near the edge of its face, which spans z from -0.5 to
    // 0.5. Contact comes when the pusher's centre is at x = -0.8, after 0.4 s, leaving 0.6 s for
    // the crate to turn.
    SceneObject& pusher =
        Make(world, {"Pusher", {-2, 0, 0.4f}, Shape::Sphere, 0.3f, false, Body::Kinematic});
    pusher.AddComponent<test::StepMover>().velocity = {3, 0, 0};
    test::StepSeconds(world, 1.0f);
    const glm::vec3 forward = crate.GetTransform().Forward();
    // An unturned crate has no x in its forward vector. The sign is dropped because only the fact
    // of turning matters here.
    EXPECT_GT(std::abs(forward.x), 0.05f);

    World frozenWorld;
    SceneObject& frozen =
        Make(frozenWorld, {"Crate", {0, 0, 0}, Shape::Box, 1.0f, false, Body::Dynamic});
    // The scene is otherwise the same as above, so the missing turn can only come from this flag.
    frozen.GetComponent<Rigidbody>()->freezeRotation = true;
    SceneObject& pusher2 =
        Make(frozenWorld, {"Pusher", {-2, 0, 0.4f}, Shape::Sphere, 0.3f, false, Body::Kinematic});
    pusher2.AddComponent<test::StepMover>().velocity = {3, 0, 0};
    test::StepSeconds(frozenWorld, 1.0f);
    EXPECT_NEAR(frozen.GetTransform().Forward().x, 0.0f, 1e-4f);
}

struct MatrixCase {
    const char* label;
    bool trigger;
};

class LayerMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(LayerMatrix, PairsSwitchedOffNeitherPushNorTrigger) {
    World world;
    PhysicsLayers& layers = Physics(world).Layers();
    const int ghost = layers.Define("Ghost");
    layers.SetCollision("Default", "Ghost", false);
    SceneObject& wall = Make(world, {"Wall", {2, 0, 0}, Shape::Box, 1.0f, GetParam().trigger});
    SceneObject& ghostBall =
        Make(world, {"Ghost", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    // Only the ball changes layer, so the pair switched off above is the one between ball and
    // wall.
    ghostBall.SetLayer(ghost);
    ghostBall.GetComponent<Rigidbody>()->velocity = {2, 0, 0};
    test::StepSeconds(world, 2.0f);
    // The ball covers the full 2 * 2 = 4; a wall it could touch would hold it at 1.
    EXPECT_NEAR(ghostBall.GetTransform().Position().x, 4.0f, Near);
    EXPECT_TRUE(LogOf(wall).entered.empty());
    // Switching off one pair leaves the others alone, including a layer paired with itself.
    EXPECT_TRUE(layers.Collides(ghost, ghost));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayerMatrix,
                         ::testing::Values(MatrixCase{"Solid", false}, MatrixCase{"Trigger", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Boxes with no thickness, or no size at all, must get through stepping and still be counted as
// colliders.
TEST(Rigidbody, DegenerateBoxStepsSafely) {
    World world;
    SceneObject& flat = world.CreateObject("Flat");
    flat.AddComponent<BoxCollider>().size = {1, 1, 0};
    flat.AddComponent<Rigidbody>();
    SceneObject& dot = world.CreateObject("Dot");
    dot.AddComponent<BoxCollider>().size = {0, 0, 0};
    test::StepSeconds(world, 0.1f);
    EXPECT_EQ(Physics(world).ColliderCount(), 2u);
}

TEST(Rigidbody, RemovingTheBodyLeavesItsCollidersStatic) {
    World world;
    SceneObject& crate =
        Make(world, {"Crate", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    test::StepSeconds(world, 0.1f);
    auto* collider = crate.GetComponent<Collider>();
    EXPECT_NE(collider->AttachedRigidbody(), nullptr);
    // Destroys the component only; the object and its collider live on, so the collider pointer
    // stays usable below.
    crate.GetComponent<Rigidbody>()->Destroy();
    test::StepSeconds(world, 0.1f);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(collider->IsInPhysicsWorld());
    EXPECT_EQ(Physics(world).BodyCount(), 0u);
}

// Colliders belong to the nearest body at or above them, whatever changed
// since the last step: the collider or a holder above it went under another
// parent (its pose changed or not), or a body came or went on the way up.
struct OwnerScene {
    // Members are initialised in the order they are declared, and each one uses those before it:
    // Fighter needs the world, the holder needs the first fighter and the blade needs the holder.
    // Reordering them would read uninitialised members.
    World world;
    SceneObject& first = Fighter("First");
    SceneObject& second = Fighter("Second");
    SceneObject& holder = world.CreateObject("Holder", &first.GetTransform());
    SceneObject& blade = test::Make(
        world, {"Blade", {0, 0, 0}, Shape::Box, 0.3f, true, Body::None, &holder.GetTransform()});

    SceneObject& Fighter(const char* name) {
        SceneObject& fighter = world.CreateObject(name);
        fighter.AddComponent<Rigidbody>().isKinematic = true;
        return fighter;
    }
    Rigidbody* Owner() { return blade.GetComponent<Collider>()->AttachedRigidbody(); }
};

struct OwnerCase {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture and must reach
    // everything through the scene.
    void (*change)(OwnerScene& scene);
    const char* owner; // the object holding the body afterwards; null: static
};

void PrintTo(const OwnerCase& c, std::ostream* out) {
    *out << c.label;
}

class ColliderOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(ColliderOwner, IsTheNearestBodyAboveAfterTheNextStep) {
    OwnerScene scene;
    test::StepSeconds(scene.world, 0.1f);
    // Fixes the starting owner, so that a different owner later is the work of the change.
    ASSERT_EQ(scene.Owner(), scene.first.GetComponent<Rigidbody>());
    GetParam().change(scene);
    test::StepSeconds(scene.world, 0.1f);
    if (!GetParam().owner) {
        EXPECT_EQ(scene.Owner(), nullptr);
        return;
    }
    // Ends the test here on null, before the next line dereferences the owner.
    ASSERT_NE(scene.Owner(), nullptr);
    EXPECT_EQ(scene.Owner()->Object().Name(), GetParam().owner);
}

// No name generator is passed because the labels contain spaces and commas. The tests are numbered
// instead, and PrintTo shows the label.
INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderOwner,
    ::testing::Values(
        OwnerCase{"blade to the other fighter",
                  [](OwnerScene& s) { s.blade.GetTransform().SetParent(&s.second.GetTransform()); },
                  "Second"},
        OwnerCase{"blade moved, then to the other fighter",
                  [](OwnerScene& s) {
                      // Pose and parent both change between two steps; handling the new pose must
                      // not hide the new owner.
                      s.blade.GetTransform().SetLocalPosition({1, 0, 0});
                      s.blade.GetTransform().SetParent(&s.second.GetTransform(), false);
                  },
                  "Second"},
        OwnerCase{
            "holder to the other fighter",
            [](OwnerScene& s) { s.holder.GetTransform().SetParent(&s.second.GetTransform()); },
            "Second"},
        OwnerCase{"blade to the top",
                  [](OwnerScene& s) { s.blade.GetTransform().SetParent(nullptr); }, nullptr},
        OwnerCase{"a body on the holder",
                  [](OwnerScene& s) { s.holder.AddComponent<Rigidbody>().isKinematic = true; },
                  "Holder"},
        OwnerCase{"the fighter's body switched off",
                  [](OwnerScene& s) { s.first.GetComponent<Rigidbody>()->SetEnabled(false); },
                  nullptr},
        OwnerCase{"the fighter under the other",
                  [](OwnerScene& s) {
                      // With its body left in place, the first fighter would still be the nearest
                      // owner. Once it is gone, the way up runs from blade to holder to first to
                      // second.
                      s.first.GetComponent<Rigidbody>()->Destroy();
                      s.first.GetTransform().SetParent(&s.second.GetTransform());
                  },
                  "Second"}));

// An object destroyed in the middle of a frame takes its body and every
// collider under it out of the next physics step, before anything can meet
// them.
TEST(Rigidbody, ADestroyedBodysCollidersLeaveAtTheNextStep) {
    World world;
    SceneObject& fighter =
        Make(world, {"Fighter", {0, 0, 0}, Shape::Capsule, 0.5f, false, Body::Kinematic});
    Make(world,
         {"Blade", {0, 0.5f, 1}, Shape::Box, 0.3f, true, Body::None, &fighter.GetTransform()});
    SceneObject& target = Make(world, {"Target", {0, 0.5f, 1}, Shape::Sphere, 0.3f, true});
    Make(world, {"Wall", {5, 0, 0}, Shape::Box, 1.0f, false});
    PhysicsWorld& physics = Physics(world);
    // Brings the colliders into the physics world without a full step, so the blade and the
    // target, which share a position, have not yet reported each other.
    physics.SyncTransforms();
    // The fighter's capsule, its blade, the target and the wall.
    ASSERT_EQ(physics.ColliderCount(), 4u);

    fighter.Destroy();
    // Called directly so that no other frame work comes between the destroy and the physics step.
    physics.FixedStep(world, world.time.fixedDeltaTime);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_EQ(physics.BodyCount(), 0u);
    // Had the blade's collider outlived its fighter, this step would have logged it, since it sits
    // right on the target.
    EXPECT_TRUE(LogOf(target).entered.empty());
}

} // namespace
} // namespace pombel
