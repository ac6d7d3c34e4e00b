#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::Body;
using test::Make;
using test::Shape;
using Names = std::vector<std::string>;

// Records what its object hears: "enter Wall", "stay ground", ...
class CollisionLog : public Component, public CollisionListener {
public:
    Names heard;
    std::vector<Collision> collisions;
    std::function<void(const Collision&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        Record("enter", c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Record("stay", c); }

    // What it heard from `other` ("ground" for the ground), in order, with
    // repeats of the same word folded: {"enter", "stay"}.
    Names From(const std::string& other) const {
        Names words;
        for (const std::string& h : heard) {
            const auto space = h.find(' ');
            if (h.substr(space + 1) != other) continue;
            const std::string word = h.substr(0, space);
            if (words.empty() || words.back() != word) words.push_back(word);
        }
        return words;
    }
    const Collision* LastFrom(const std::string& other) const {
        for (auto it = collisions.rbegin(); it != collisions.rend(); ++it) {
            const std::string name = it->collider ? it->collider->Object().Name() : "ground";
            if (name == other) return &*it;
        }
        return nullptr;
    }

private:
    void Record(const char* word, const Collision& c) {
        heard.push_back(std::string(word) + " " +
                        (c.collider ? c.collider->Object().Name() : std::string("ground")));
        collisions.push_back(c);
    }
};

// Keeps pushing its body along `velocity` (the solver stops it at a wall).
class Pusher : public Component {
public:
    glm::vec3 velocity{0.0f};
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody>()) rb->velocity = velocity;
    }
};

SceneObject& Listening(World& world, const test::Thing& thing) {
    SceneObject& object = Make(world, thing);
    object.AddComponent<CollisionLog>();
    return object;
}

CollisionLog& LogOf(SceneObject& object) {
    return *object.GetComponent<CollisionLog>();
}

// A ball driven into a wall box whose left face is at x = 1.5.
struct WallScene {
    World world;
    SceneObject& wall = Listening(world, {"Wall", {2, 0, 0}, Shape::Box, 1.0f, false});
    SceneObject& ball =
        Listening(world, {"Ball", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    WallScene() { ball.AddComponent<Pusher>().velocity = {2, 0, 0}; }
};

TEST(Collision, TouchingEntersOnceThenStaysEveryStep) {
    WallScene s;
    test::StepSeconds(s.world, 0.4f); // the ball's edge reaches x = 1.5 at 0.5 s
    EXPECT_TRUE(LogOf(s.ball).From("Wall").empty());
    test::StepSeconds(s.world, 0.5f);
    EXPECT_EQ(LogOf(s.ball).From("Wall"), (Names{"enter", "stay"}));
    EXPECT_EQ(LogOf(s.wall).From("Ball"), (Names{"enter", "stay"}));
    const auto enters = std::count(LogOf(s.ball).heard.begin(), LogOf(s.ball).heard.end(),
                                   std::string("enter Wall"));
    EXPECT_EQ(enters, 1);
}

TEST(Collision, NormalsPointOutOfTheOtherSideInTheGroundPlane) {
    WallScene s;
    test::StepSeconds(s.world, 1.0f);
    const Collision* atBall = LogOf(s.ball).LastFrom("Wall");
    const Collision* atWall = LogOf(s.wall).LastFrom("Ball");
    ASSERT_TRUE(atBall && atWall);
    ASSERT_FALSE(atBall->contacts.empty());
    EXPECT_NEAR(atBall->contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(atBall->contacts[0].normal.y, 0.0f);
    EXPECT_NEAR(atWall->contacts[0].normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(atBall->contacts[0].point.x, 1.5f, 0.05f);
    EXPECT_EQ(atBall->thisCollider, s.ball.GetComponent<Collider>());
    EXPECT_FALSE(atBall->IsGround());
}

// The callback runs once the step is over: the ball's transform already
// holds the step's result, and switching the ball off there is safe and
// ends the contact at once (the wall, elder, hears first; the ball hears
// nothing of it).
TEST(Collision, DeliveredAfterTheStepWhereCallbacksMayChangeAnything) {
    WallScene s;
    glm::vec3 seenAt{0.0f};
    LogOf(s.wall).onEnter = [&](const Collision& c) {
        seenAt = s.ball.GetTransform().Position();
        c.collider->Object().SetActive(false);
    };
    test::StepSeconds(s.world, 1.0f);
    EXPECT_NEAR(seenAt.x, 1.0f, 0.05f); // stopped against the face
    EXPECT_EQ(LogOf(s.wall).From("Ball"), Names{"enter"});
    EXPECT_TRUE(LogOf(s.ball).From("Wall").empty());
}

struct PairCase {
    const char* label;
    Body moverBody;
    bool otherTrigger;
    float otherHeight; // where the other stands
    bool touches;
};

class CollisionPair : public ::testing::TestWithParam<PairCase> {};

// Only shapes the solver pushes apart touch: a body against a solid at a
// height it spans. Triggers, kinematic against static, and heights that miss
// make no contact.
TEST_P(CollisionPair, TouchesOnlyWhereTheSolverPushes) {
    const PairCase& c = GetParam();
    World world;
    SceneObject& mover =
        Listening(world, {"Mover", {0, 0, 0}, Shape::Sphere, 0.5f, false, c.moverBody});
    SceneObject& other =
        Listening(world, {"Other", {0.6f, c.otherHeight, 0}, Shape::Box, 1.0f, c.otherTrigger});
    if (auto* rb = mover.GetComponent<Rigidbody>()) rb->useGravity = false;
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(!LogOf(mover).From("Other").empty(), c.touches);
    EXPECT_EQ(!LogOf(other).From("Mover").empty(), c.touches);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CollisionPair,
    ::testing::Values(PairCase{"DynamicAgainstStatic", Body::Dynamic, false, 0.0f, true},
                      PairCase{"KinematicAgainstStatic", Body::Kinematic, false, 0.0f, false},
                      PairCase{"DynamicInTrigger", Body::Dynamic, true, 0.0f, false},
                      PairCase{"DynamicUnderAHighBox", Body::Dynamic, false, 3.0f, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Collision, ChildColliderIsHeardByItsObjectAndTheBodyObject) {
    World world;
    SceneObject& cart = world.CreateObject("Cart");
    cart.AddComponent<Rigidbody>().useGravity = false;
    cart.AddComponent<CollisionLog>();
    cart.AddComponent<Pusher>().velocity = {2, 0, 0};
    SceneObject& bumper = Listening(
        world, {"Bumper", {0, 0, 0}, Shape::Sphere, 0.5f, false, Body::None, &cart.GetTransform()});
    Listening(world, {"Wall", {2, 0, 0}, Shape::Box, 1.0f, false});
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(LogOf(bumper).From("Wall"), (Names{"enter", "stay"}));
    EXPECT_EQ(LogOf(cart).From("Wall"), (Names{"enter", "stay"}));
}

// Heights are ours: a falling body touches the ground when it lands, with
// the normal straight up, and rests on it from then on.
TEST(Collision, BodyLandingOnTheGroundTouchesItWithTheNormalUp) {
    World world;
    SceneObject& ball =
        Listening(world, {"Ball", {0, 2, 0}, Shape::Sphere, 0.5f, false, Body::Dynamic});
    test::StepSeconds(world, 0.3f);
    EXPECT_TRUE(LogOf(ball).From("ground").empty()); // still falling
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(LogOf(ball).From("ground"), (Names{"enter", "stay"}));
    const Collision* landing = LogOf(ball).LastFrom("ground");
    ASSERT_TRUE(landing && landing->contacts.size() == 1u);
    EXPECT_TRUE(landing->IsGround());
    EXPECT_EQ(landing->contacts[0].normal, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(landing->contacts[0].point.y, 0.0f);
}

TEST(Collision, OnlyBodiesWithASolidShapeTouchTheGround) {
    World world;
    SceneObject& sensor =
        Listening(world, {"Sensor", {0, 0, 0}, Shape::Sphere, 0.5f, true, Body::Dynamic});
    SceneObject& carried =
        Listening(world, {"Carried", {3, 0, 0}, Shape::Sphere, 0.5f, false, Body::Kinematic});
    test::StepSeconds(world, 0.2f);
    EXPECT_TRUE(LogOf(sensor).heard.empty());
    EXPECT_TRUE(LogOf(carried).heard.empty());
}

// Leaving the world and coming back is a new touch, as for triggers.
TEST(Collision, DisablingAndEnablingTouchesAnew) {
    WallScene s;
    test::StepSeconds(s.world, 1.0f);
    s.wall.GetComponent<Collider>()->SetEnabled(false);
    test::StepFrames(s.world, 2);
    s.wall.GetComponent<Collider>()->SetEnabled(true);
    test::StepSeconds(s.world, 0.3f);
    EXPECT_EQ(LogOf(s.wall).From("Ball"), (Names{"enter", "stay", "enter", "stay"}));
}

} // namespace
} // namespace pombel
