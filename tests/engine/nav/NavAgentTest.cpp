/*
 * Exercises navigation agents in a small simulated world: each test builds a mesh, puts agents on
 * it, gives them destinations and steps time by whole frames. Commands such as SetDestination,
 * SetStopped and Warp act on the agent directly, while walking and turning happen only as the
 * world is stepped, so checks made before and after a step test different things. The fixture
 * tests share one walled arena built in advance. The plain tests make their own World because they
 * need a mesh built late, other crowd settings, open ground or physics bodies.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/nav/NavTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::Flat;

constexpr glm::vec3 Start{-5, 0, 0};
constexpr glm::vec3 Goal{5, 0, 0};

// GoogleTest makes a new fixture object for each test, so every test gets its own World and no
// agent or path carries over. The mesh is built in SetUp, before the body runs, so agents made
// there can join it at once; if the build fails, the fatal assertion keeps the body from running.
class NavAgentScene : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Navigation(world).Build(test::WalledArena())); }
    World world;
};

// The straight line is 10 m, but the wall blocks it. Even hugging the wall's corners the way is
// about 7.5 + 1 + 7.5 = 16 m, which is why the path must exceed the straight distance by more than
// 5 m.
TEST_F(NavAgentScene, ReachesTheDestinationMeasuringTheWayRoundTheWall) {
    NavAgent& agent = test::MakeAgent(world, "Slime", Start);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(Goal));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    const float straight = Flat(Start, Goal);
    const float initial = agent.RemainingDistance();
    EXPECT_GT(initial, straight + 5.0f); // round the end of the wall
    EXPECT_NEAR(initial, Navigation(world).Mesh().FindPath(Start, Goal)->length, 0.3f);

    // One second is enough to be well under way yet far from done, so both the path left and the
    // distance from the start must have changed by over 2 m, with the agent near its full speed.
    test::StepSeconds(world, 1.0f);
    const float after = agent.RemainingDistance();
    const float walked = Flat(agent.GetTransform().Position(), Start);
    EXPECT_LT(after, initial - 2.0f);
    EXPECT_NEAR(glm::length(agent.Velocity()), agent.speed, 0.5f);
    EXPECT_GT(walked, 2.0f);

    test::StepSeconds(world, 8.0f);
    EXPECT_LT(agent.RemainingDistance(), 0.1f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), Goal), 0.1f);
    EXPECT_NEAR(agent.GetTransform().Position().y, 0.0f, 0.01f);
}

// Frame by frame on the way round the wall, the remaining distance is the
// length of the path from where the agent is.
TEST_F(NavAgentScene, RemainingDistanceFollowsTheWalk) {
    NavAgent& agent = test::MakeAgent(world, "Slime", Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    // Holds the largest gap seen in any frame, so one bad frame on the way fails the test even if
    // the agent arrives correctly.
    float worst = 0.0f;
    // The frame limit ends the loop if the agent never arrives; the check after the loop then
    // tells that case from a real arrival.
    for (int frame = 0; frame < 600 && agent.RemainingDistance() > 0.05f; ++frame) {
        test::StepFrames(world, 1);
        // The reference is searched afresh from where the agent stands now, independent of the
        // path the agent itself is following.
        const auto path = Navigation(world).Mesh().FindPath(agent.GetTransform().Position(), Goal);
        ASSERT_TRUE(path);
        worst = std::max(worst, std::abs(agent.RemainingDistance() - path->length));
    }
    EXPECT_LT(agent.RemainingDistance(), 0.05f);
    EXPECT_LT(worst, 0.01f);
}

TEST_F(NavAgentScene, StopHaltsAtOnceAndResumeGoesOnAlongThePath) {
    NavAgent& agent = test::MakeAgent(world, "Bot", Start);
    agent.SetDestination(Goal);
    test::StepSeconds(world, 1.0f);
    agent.SetStopped(true);
    const glm::vec3 where = agent.GetTransform().Position();
    const float remaining = agent.RemainingDistance();
    // No frame is stepped between SetStopped and this check, so the velocity must be cleared by
    // the call itself and not by the next update.
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));

    test::StepSeconds(world, 1.0f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), where), 1e-3f);
    EXPECT_TRUE(agent.IsStopped());
    // Stopping is a pause: the path and its remaining length are kept, so that SetStopped(false)
    // alone is enough to go on, with no new SetDestination.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-3f);

    agent.SetStopped(false);
    test::StepSeconds(world, 8.0f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), Goal), 0.1f);
}

TEST_F(NavAgentScene, DestinationOffTheMeshIsBroughtToItsNearestPoint) {
    NavAgent& agent = test::MakeAgent(world, "Ghost", {5, 0, 5});
    // The arena ends at x = 10 and the mesh a little inside that, so the point comes down to about
    // (9.5, 0, 5): x is pulled in by some 40 m, the height drops to the floor and z stays.
    ASSERT_TRUE(agent.SetDestination({50, 3, 5}));
    EXPECT_NEAR(agent.Destination().x, 9.5f, 0.3f);
    EXPECT_NEAR(agent.Destination().z, 5.0f, 0.3f);
    EXPECT_NEAR(agent.Destination().y, 0.0f, 0.01f);
    test::StepSeconds(world, 4.0f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), agent.Destination()), 0.1f);
}

TEST_F(NavAgentScene, PointsBeyondTheSnapDistanceAreRefused) {
    // Some 690 m from the arena's nearest corner, against the roughly 40 m that the test above
    // still accepts.
    constexpr glm::vec3 Far{500, 0, 500};
    LogCapture log;
    EXPECT_FALSE(Navigation(world).SnapToMesh(Far));
    NavAgent& lost = test::MakeAgent(world, "Lost", Far);
    EXPECT_FALSE(lost.IsOnNavMesh());
    // An agent that finds no mesh is left exactly where it was put, not moved to the arena's edge.
    EXPECT_EQ(lost.GetTransform().Position(), Far);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "nowhere near the navigation mesh"));

    NavAgent& agent = test::MakeAgent(world, "Slime", Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    EXPECT_FALSE(agent.SetDestination(Far));
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Warning, "no navigation mesh near the destination"));
    EXPECT_LT(Flat(agent.Destination(), Goal), 0.05f); // the old path stays
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavAgentScene, TimeScaleZeroFreezesAgents) {
    NavAgent& agent = test::MakeAgent(world, "Egglet", Start);
    agent.SetDestination(Goal);
    test::StepSeconds(world, 0.5f);
    const glm::vec3 where = agent.GetTransform().Position();
    world.time.timeScale = 0.0f;
    test::StepSeconds(world, 1.0f);
    // Exact equality is meant: with time at zero not even a tiny drift is allowed. The destination
    // is not set again afterwards, so the later movement also shows that the path outlived the
    // freeze.
    EXPECT_EQ(agent.GetTransform().Position(), where);
    world.time.timeScale = 1.0f;
    test::StepSeconds(world, 0.5f);
    EXPECT_GT(Flat(agent.GetTransform().Position(), where), 1.0f);
}

TEST_F(NavAgentScene, TurnsTowardsItsVelocityAtTheAngularSpeed) {
    // Samples the heading once a frame, so that the turn can be checked step by step and not just
    // at its end. With atan2(x, z), facing +z is 0 degrees and facing +x is 90.
    class YawLog : public Component {
    public:
        std::vector<float> yaws;
        void LateUpdate() override {
            const glm::vec3 f = GetTransform().Forward();
            yaws.push_back(glm::degrees(std::atan2(f.x, f.z)));
        }
    };
    NavAgent& agent = test::MakeAgent(world, "Bot", {-5, 0, -2});
    agent.angularSpeed = 90.0f;
    auto& log = agent.Object().AddComponent<YawLog>();
    agent.SetDestination({-5, 0, -9}); // straight behind it
    test::StepSeconds(world, 0.5f);
    for (size_t i = 1; i < log.yaws.size(); ++i) {
        // The remainder takes the short way round the circle: from 179 to -179 degrees the raw
        // difference is -358, which becomes a step of 2.
        const float step = std::abs(std::remainder(log.yaws[i] - log.yaws[i - 1], 360.0f));
        // At 60 frames a second, 90 degrees a second allows 1.5 degrees a frame; the 0.01 absorbs
        // rounding.
        EXPECT_LE(step, 90.0f / 60.0f + 0.01f);
    }
    // Half a second at 90 degrees a second gives at most 45 degrees, so 30 proves a steady turn
    // while the agent is still far from facing its way.
    EXPECT_GT(std::abs(log.yaws.back()), 30.0f);

    // 0.3 s at 720 degrees a second allows 216 degrees, more than the turn still left, so the
    // agent must now face within about 26 degrees of -z.
    agent.angularSpeed = 720.0f;
    test::StepSeconds(world, 0.3f);
    EXPECT_LT(agent.GetTransform().Forward().z, -0.9f);
}

// The way along z = 8 passes clear of the wall's end at z = 6, so it is a straight 10 m and the
// flat distance left can be compared with the stopping distance. The lower bound catches an agent
// that ignores it, the upper one an agent that halts too early.
TEST_F(NavAgentScene, StoppingDistanceHaltsShortOfTheDestination) {
    NavAgent& agent = test::MakeAgent(world, "Bot", {-5, 0, 8});
    agent.stoppingDistance = 2.0f;
    agent.SetDestination({5, 0, 8});
    test::StepSeconds(world, 6.0f);
    const float left = Flat(agent.GetTransform().Position(), {5, 0, 8});
    EXPECT_GT(left, 1.0f);
    EXPECT_LT(left, 2.2f);
    EXPECT_LT(glm::length(agent.Velocity()), 0.05f);
}

TEST_F(NavAgentScene, WarpMovesTheAgentAndDropsItsPath) {
    NavAgent& agent = test::MakeAgent(world, "Bot", Start);
    agent.SetDestination(Goal);
    ASSERT_TRUE(agent.Warp({5, 0, 8}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(Flat(agent.GetTransform().Position(), {5, 0, 8}), 0.05f);
    // The old goal is 8 m away from here; a path that survived the warp would carry the agent off
    // during these frames.
    test::StepSeconds(world, 0.5f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {5, 0, 8}), 0.05f);
}

TEST_F(NavAgentScene, DeactivatedAgentLeavesTheCrowdAndComesBackWhereItIsPut) {
    NavAgent& agent = test::MakeAgent(world, "Slime", Start);
    agent.Object().SetActive(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // Written while the agent is out of the crowd. On activation it must join at this position,
    // and the frames stepped below show that nothing pulls it back to the old one.
    agent.GetTransform().SetPosition({6, 0, -6}); // the spawner's new place
    agent.Object().SetActive(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    test::StepSeconds(world, 0.2f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {6, 0, -6}), 0.05f);
}

TEST(NavAgent, AgentsWaitForTheMeshAndKeepTheirWayOverARebuild) {
    World world;
    NavAgent& agent = test::MakeAgent(world, "Early", Start);
    LogCapture log;
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Goal));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "not on a navigation mesh"));

    // The agent made earlier is not touched here: building the mesh is what brings waiting agents
    // onto it.
    ASSERT_TRUE(Navigation(world).Build(test::WalledArena()));
    EXPECT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(Goal));
    test::StepSeconds(world, 1.0f);

    // The wall goes; the agent keeps its destination and takes the short way now.
    ASSERT_TRUE(Navigation(world).Build(NavMeshDef::Rectangle({-10, -10}, {10, 10})));
    // No frame runs between the rebuild and these checks, so the path over the new mesh must
    // already be there, measured from where the agent stands.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), Flat(agent.GetTransform().Position(), Goal), 0.05f);

    // A failed rebuild keeps everything as it was.
    EXPECT_FALSE(Navigation(world).Build(NavMeshDef{}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    test::StepSeconds(world, 5.0f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), Goal), 0.1f);
}

TEST(NavAgent, FullCrowdRefusesMoreAgentsWithAnError) {
    World world;
    NavigationSettings settings;
    settings.maxAgents = 2;
    world.AddSystem<NavigationSystem>(settings).Build(test::WalledArena());
    LogCapture log;
    test::MakeAgent(world, "A", {-5, 0, -5});
    test::MakeAgent(world, "B", {-5, 0, 5});
    // The object and its component still exist after the refusal; the agent is merely not on the
    // mesh, so the returned reference stays usable.
    NavAgent& third = test::MakeAgent(world, "C", {5, 0, 5});
    EXPECT_FALSE(third.IsOnNavMesh());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "crowd is full"));
}

// Agents joining a full crowd make it grow; those already walking go on as
// they were, neither stopping nor jumping: the same walk as in a crowd that
// had room from the start.
TEST(NavAgent, CrowdGrowsPastItsFirstSizeAndKeepsAgentsMoving) {
    // What one run yields: the first agent's state just before and just after the late agents
    // join, and then the position of every agent once a second.
    struct Walk {
        std::vector<glm::vec3> positions;
        glm::vec3 velocityBefore{0.0f};
        glm::vec3 velocityAfter{0.0f};
        float remainingBefore = 0.0f;
        float remainingAfter = 0.0f;
        int capacityBefore = 0;
        int capacityAfter = 0;
        bool full = false;
    };
    // Runs the whole scenario in a World of its own, so the two runs differ only in the crowd's
    // first size.
    const auto walk = [](int initialAgents) {
        World world;
        NavigationSettings settings;
        settings.initialAgents = initialAgents;
        NavigationSystem& navigation = world.AddSystem<NavigationSystem>(settings);
        EXPECT_TRUE(navigation.Build(test::WalledArena()));
        std::vector<NavAgent*> agents{&test::MakeAgent(world, "First", Start),
                                      &test::MakeAgent(world, "Second", {5, 0, 8})};
        agents[0]->SetDestination(Goal);
        agents[1]->SetDestination({-5, 0, 8});
        test::StepSeconds(world, 1.0f);

        Walk result;
        result.velocityBefore = agents[0]->Velocity();
        result.remainingBefore = agents[0]->RemainingDistance();
        result.capacityBefore = navigation.CrowdCapacity();
        LogCapture log;
        for (float x : {-9.0f, -6.0f, -3.0f, 3.0f, 6.0f})
            agents.push_back(&test::MakeAgent(world, "Late", {x, 0, -8}));
        result.full = log.ContainsSubstring(LogLevel::Error, "crowd is full");
        result.capacityAfter = navigation.CrowdCapacity();
        // Read again without stepping a frame, so any difference from the earlier values comes
        // from the crowd growing and not from walking.
        result.velocityAfter = agents[0]->Velocity();
        result.remainingAfter = agents[0]->RemainingDistance();
        for (size_t i = 2; i < agents.size(); ++i)
            agents[i]->SetDestination(agents[i]->GetTransform().Position() + glm::vec3(0, 0, 3));
        for (int second = 0; second < 8; ++second) {
            test::StepSeconds(world, 1.0f);
            for (const NavAgent* agent : agents)
                result.positions.push_back(agent->GetTransform().Position());
        }
        return result;
    };
    const Walk grown = walk(2);
    const Walk roomy = walk(64);
    EXPECT_EQ(grown.capacityBefore, 2);
    // Seven agents do not fit in 4, so doubling from 2 ends at 8.
    EXPECT_EQ(grown.capacityAfter, 8);
    EXPECT_FALSE(grown.full);
    EXPECT_GT(glm::length(grown.velocityBefore), 3.0f);
    EXPECT_EQ(grown.velocityAfter, grown.velocityBefore);
    EXPECT_GT(grown.remainingBefore, 5.0f);
    EXPECT_NEAR(grown.remainingAfter, grown.remainingBefore, 1e-4f);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(grown.positions.size(), roomy.positions.size());
    for (size_t i = 0; i < grown.positions.size(); ++i)
        EXPECT_LT(glm::distance(grown.positions[i], roomy.positions[i]), 0.02f) << "sample " << i;
    // Each second adds seven positions in the agents' order, 56 in all, so the seventh from the
    // end, index 49, is the first agent after the last second.
    EXPECT_LT(Flat(grown.positions[grown.positions.size() - 7], Goal), 0.1f);
}

// A crowd as dense as a busy round, every agent off to a point of its own
// through the others: none walks deep into another on the way, since each
// steers by its nearest neighbours however many agents are about.
TEST(NavAgent, DenseCrowdKeepsAgentsApart) {
    World world(5);
    ASSERT_TRUE(Navigation(world).Build(NavMeshDef::Rectangle({-10, -10}, {10, 10})));
    std::vector<NavAgent*> agents;
    // Nine columns (x from -8 to 8 by 2) of eleven rows (z from -8 to 7 by 1.5) give the 99 agents
    // checked at the end.
    for (float x = -8.0f; x <= 8.0f; x += 2.0f) {
        for (float z = -8.0f; z <= 8.0f; z += 1.5f)
            agents.push_back(&test::MakeAgent(world, "Slime", {x, 0, z}));
    }
    for (NavAgent* agent : agents) {
        // Scaled to 9 so that each point lies inside the arena, whose edges are 10 from the
        // centre.
        const glm::vec2 to = world.random.InsideUnitCircle() * 9.0f;
        ASSERT_TRUE(agent->SetDestination({to.x, 0, to.y}));
    }
    // The highest number of deeply overlapping pairs in any single frame, not a depth.
    int deepest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        test::StepFrames(world, 1);
        int deep = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            // Starting at i + 1 counts each pair once and never an agent against itself: 4851
            // pairs a frame for 99 agents.
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const float reach = agents[i]->radius + agents[j]->radius;
                const glm::vec3 a = agents[i]->GetTransform().Position();
                // Brushing is allowed: a pair counts only when its centres are closer than half
                // the sum of the radii, for example under 0.5 m for two radii of 0.5 m.
                if (Flat(a, agents[j]->GetTransform().Position()) < 0.5f * reach) ++deep;
            }
        }
        deepest = std::max(deepest, deep);
    }
    EXPECT_EQ(agents.size(), 99u);
    EXPECT_EQ(deepest, 0);
}

// Two agents walking head on across open ground, alone until they come
// within each other's collision range: from then on they steer round each
// other and pass, brushing at most (without steering they would meet and
// stand there pushing).
TEST(NavAgent, AgentsComingHeadOnSteerRoundEachOther) {
    World world;
    ASSERT_TRUE(Navigation(world).Build(NavMeshDef::Rectangle({-10, -10}, {10, 10})));
    NavAgent& east = test::MakeAgent(world, "East", {-8, 0, 0});
    NavAgent& west = test::MakeAgent(world, "West", {8, 0, 0});
    ASSERT_TRUE(east.SetDestination({8, 0, 0}));
    ASSERT_TRUE(west.SetDestination({-8, 0, 0}));
    float closest = INFINITY;
    for (int frame = 0; frame < 360; ++frame) {
        test::StepFrames(world, 1);
        // Taken every frame, since the closest moment comes midway and would be missed by looking
        // only at the end.
        closest =
            std::min(closest, Flat(east.GetTransform().Position(), west.GetTransform().Position()));
    }
    EXPECT_GT(closest, 0.95f * (east.radius + west.radius));
    // Each ends where the other began, so arriving proves that they got past each other.
    EXPECT_LT(Flat(east.GetTransform().Position(), {8, 0, 0}), 0.1f);
    EXPECT_LT(Flat(west.GetTransform().Position(), {-8, 0, 0}), 0.1f);
}

struct BodyCase {
    const char* label;
    bool kinematic;
};

class AgentWithBody : public ::testing::TestWithParam<BodyCase> {};

// A monster walks the mesh and its body, and trigger, go with it.
TEST_P(AgentWithBody, TheBodyFollowsTheAgentIntoTriggers) {
    // Counts every entry, so the check for exactly 1 fails both when the body stays behind and
    // never meets the coin and when it leaves and enters again.
    class Counter : public Component {
    public:
        int enters = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
    };
    World world;
    ASSERT_TRUE(Navigation(world).Build(test::WalledArena()));
    SceneObject& coin = world.CreateObject("Coin");
    // Halfway along the agent's straight way at z = 8, beyond the wall's end.
    coin.GetTransform().SetPosition({0, 0, 8});
    coin.AddComponent<SphereCollider>().isTrigger = true;
    auto& counter = coin.AddComponent<Counter>();

    NavAgent& agent = test::MakeAgent(world, "Slime", {-5, 0, 8});
    auto& rb = agent.Object().AddComponent<Rigidbody>();
    // Both kinds of body must give the same result: the agent leads, and a dynamic body must not
    // hold it back or push it off its way.
    rb.isKinematic = GetParam().kinematic;
    agent.Object().AddComponent<SphereCollider>().isTrigger = true;
    agent.SetDestination({5, 0, 8});
    test::StepSeconds(world, 5.0f);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {5, 0, 8}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, AgentWithBody,
                         ::testing::Values(BodyCase{"Kinematic", true}, BodyCase{"Dynamic", false}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace pombel
