#include "game/fighters/PlayerMovement.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

struct MoverCase {
    const char* label;
    float height;   // where the ball starts
    bool wallAhead; // a wall on its right, at its height
    float speed;    // along x after 0.5 s of "right"
    float tolerance;
    bool onGround; // in the last step
};

void PrintTo(const MoverCase& c, std::ostream* out) {
    *out << c.label;
}

class KeyboardMover : public ::testing::TestWithParam<MoverCase> {};

// Ground contacts (every contact whose normal does not point down, the
// threshold being 0 while the game runs) allow the full acceleration;
// in the air the body gains speed ten times slower.
TEST_P(KeyboardMover, AcceleratesByWhatItStandsOn) {
    const MoverCase& c = GetParam();
    World world;
    NullWindow window;
    world.AddSystem<Platform>(window);
    SceneObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, c.height, 0});
    ball.AddComponent<Rigidbody>().freezeRotation = true;
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    PlayerMovement& mover = ball.AddComponent<PlayerMovement>();
    if (c.wallAhead) {
        SceneObject& wall = world.CreateObject("Wall");
        wall.GetTransform().SetPosition({0.5f, c.height - 2.0f, 0});
        auto& box = wall.AddComponent<BoxCollider>();
        box.size = {0.2f, 4.0f, 4.0f};
        box.center = {0.1f, 2.0f, 0.0f};
    }
    window.PressKey(Key::D);
    for (int i = 0; i < 30; ++i) {
        window.PollEvents();
        world.Step(test::FrameStep);
    }
    EXPECT_EQ(mover.desiredVelocity, glm::vec3(10, 0, 0));
    EXPECT_NEAR(mover.velocity.x, c.speed, c.tolerance);
    // The contacts of the last step, counted after it for the next one.
    EXPECT_EQ(mover.OnGround(), c.onGround);
    EXPECT_EQ(mover.minGroundDotProduct, 0.0f);
    if (c.height == 0.0f) {
        EXPECT_GT(ball.GetTransform().Forward().x, 0.99f); // faces its way
    }
}

INSTANTIATE_TEST_SUITE_P(Footing, KeyboardMover,
                         ::testing::Values(MoverCase{"OnTheGround", 0.0f, false, 5.0f, 0.25f, true},
                                           MoverCase{"InTheAir", 5.0f, false, 0.5f, 0.05f, false},
                                           // A side contact counts as ground, and its plane has no
                                           // room for speed into the wall.
                                           MoverCase{"AgainstAWallInTheAir", 5.0f, true, 0.0f,
                                                     0.01f, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(KeyboardMoverSettings, EditingTheAngleSetsTheThreshold) {
    World world;
    PlayerMovement& mover = world.CreateObject("Mover").AddComponent<PlayerMovement>();
    mover.maxGroundAngle = 60.0f;
    mover.OnValidate();
    EXPECT_NEAR(mover.minGroundDotProduct, 0.5f, 1e-6f);
}

} // namespace
} // namespace pombel
