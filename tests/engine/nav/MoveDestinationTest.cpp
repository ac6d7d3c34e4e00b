#include <gtest/gtest.h>

#include <optional>

#include "tests/engine/nav/NavTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::Flat;

constexpr glm::vec3 Start{-5, 0, 0};
constexpr glm::vec3 Chased{-5, 0, -5}; // on the agent's side of the wall

class MovingDestination : public ::testing::Test {
protected:
    explicit MovingDestination(NavigationSettings settings = {})
        : navigation(world.AddSystem<NavigationSystem>(settings)) {
        EXPECT_TRUE(navigation.Build(test::WalledArena()));
        agent = &test::MakeAgent(world, "Bot", Start);
    }
    float ShortestWay(glm::vec3 to) const {
        return navigation.Mesh().FindPath(agent->GetTransform().Position(), to)->length;
    }

    World world;
    NavigationSystem& navigation;
    NavAgent* agent = nullptr;
};

// A target walking at 1 m/s for 5 s: the end of the path follows it every
// frame, a full search is made only each time it is the replan distance
// (2 m) from where the last one led, and the agent catches it.
TEST_F(MovingDestination, ATargetWalkingSlowlyIsFollowedBySlidingAndReached) {
    glm::vec3 target{-8, 0, -8}; // walks to (-3, 0, -8)
    ASSERT_TRUE(agent->SetDestination(target));
    const uint64_t planned = navigation.PathsPlanned();
    constexpr glm::vec3 Walk{1.0f * test::FrameStep, 0, 0};
    for (int frame = 0; frame < 300; ++frame) {
        target += Walk;
        ASSERT_TRUE(agent->MoveDestination(target));
        ASSERT_LT(glm::distance(agent->Destination(), target), 1e-3f) << "frame " << frame;
        test::StepFrames(world, 1);
    }
    EXPECT_EQ(navigation.PathsPlanned() - planned, 2u);
    EXPECT_NEAR(agent->RemainingDistance(), ShortestWay(target), 0.05f);
    test::StepSeconds(world, 1.0f);
    EXPECT_LT(Flat(agent->GetTransform().Position(), target), 0.1f);
}

// A target that stops where the path leads costs nothing more and is reached.
TEST_F(MovingDestination, ATargetThatStopsIsReached) {
    ASSERT_TRUE(agent->SetDestination(Chased));
    const uint64_t planned = navigation.PathsPlanned();
    for (int frame = 0; frame < 240; ++frame) {
        ASSERT_TRUE(agent->MoveDestination(Chased));
        test::StepFrames(world, 1);
    }
    EXPECT_EQ(navigation.PathsPlanned(), planned);
    EXPECT_LT(Flat(agent->GetTransform().Position(), Chased), 0.1f);
}

struct ReplanCase {
    const char* label;
    std::optional<glm::vec3> first; // the destination before the move; none: no path yet
    glm::vec3 moved;
    glm::vec3 expected; // the destination brought onto the mesh
};

void PrintTo(const ReplanCase& c, std::ostream* out) {
    *out << c.label;
}

// With a replan distance wider than the arena, so that only the slide
// itself can call for the search.
class SlideRefused : public MovingDestination, public ::testing::WithParamInterface<ReplanCase> {
protected:
    SlideRefused() : MovingDestination(Wide()) {}
    static NavigationSettings Wide() {
        NavigationSettings settings;
        settings.replanDistance = 100.0f;
        return settings;
    }
};

// Whatever stops the slide short, a full search takes over: the path is
// the shortest way to the destination brought onto the mesh.
TEST_P(SlideRefused, PlansTheWholePathAnew) {
    const ReplanCase& c = GetParam();
    if (c.first) {
        ASSERT_TRUE(agent->SetDestination(*c.first));
    }
    const uint64_t planned = navigation.PathsPlanned();
    ASSERT_TRUE(agent->MoveDestination(c.moved));
    EXPECT_EQ(navigation.PathsPlanned(), planned + 1);
    EXPECT_LT(glm::distance(agent->Destination(), c.expected), 0.05f);
    EXPECT_NEAR(agent->RemainingDistance(), ShortestWay(c.expected), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideRefused,
    ::testing::Values(ReplanCase{"NoPathYet", std::nullopt, Chased, Chased},
                      // The mesh ends a radius before the wall's face at x = -0.5.
                      ReplanCase{
                          "AWallInTheWay", glm::vec3(-1.2f, 0, 0), {1.2f, 0, 0}, {1.2f, 0, 0}},
                      ReplanCase{"AboveTheSurface", Chased, {-5, 2, -5}, Chased}),
    [](const auto& info) { return std::string(info.param.label); });

// A jump past the replan distance is searched for, not slid, though the
// slide over open ground would get there.
TEST_F(MovingDestination, ATargetThatJumpsFarGetsANewPath) {
    constexpr glm::vec3 Jumped{-8, 0, 8};
    ASSERT_TRUE(agent->SetDestination(Chased));
    const uint64_t planned = navigation.PathsPlanned();
    ASSERT_TRUE(agent->MoveDestination(Jumped));
    EXPECT_EQ(navigation.PathsPlanned(), planned + 1);
    EXPECT_LT(glm::distance(agent->Destination(), Jumped), 0.05f);
    EXPECT_NEAR(agent->RemainingDistance(), ShortestWay(Jumped), 0.05f);
    test::StepSeconds(world, 4.0f);
    EXPECT_LT(Flat(agent->GetTransform().Position(), Jumped), 0.1f);
}

} // namespace
} // namespace pombel
