// The camera brain puts the camera where the live virtual camera is,
// blending there on real time.
#include "engine/render/CameraBrain.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Loose enough for float rounding once a blend has ended; the halfway check mid-blend uses a wider
// 0.1.
constexpr float Near = 1e-3f;

// The world is declared first because the references below point into objects it owns. Each test
// starts with the close-up inactive, so the brain has no live camera until a test activates one.
struct BrainWorld : ::testing::Test {
    World world;
    SceneObject& camera = world.CreateObject("Camera");
    CameraBrain& brain = camera.AddComponent<CameraBrain>();
    SceneObject& target = world.CreateObject("Target");
    SceneObject& closeUp = world.CreateObject("CloseUp");
    VirtualCamera& virtualCamera = closeUp.AddComponent<VirtualCamera>();

    BrainWorld() {
        brain.blendTime = 1.0f;
        camera.GetTransform().SetPosition({0, 10, -10});
        target.GetTransform().SetPosition({4, 0, 0});
        virtualCamera.follow = target;
        virtualCamera.lookAt = target;
        // Added to the followed target's position: with the target at (4, 0, 0) the camera should
        // come to rest at (4, 1, -2).
        virtualCamera.followOffset = {0, 1, -2};
        closeUp.SetActive(false);
    }
    glm::vec3 At() const { return camera.GetTransform().Position(); }
};

TEST_F(BrainWorld, WithNoLiveVirtualCameraTheCameraIsLeftAlone) {
    test::StepFrames(world, 3);
    EXPECT_EQ(At(), glm::vec3(0, 10, -10));
    EXPECT_EQ(brain.Live(), nullptr);
}

TEST_F(BrainWorld, BlendsInOutOnRealTimeThenFollowsAndStopsWithItsTargets) {
    const glm::vec3 from = At(), to{4, 1, -2};
    closeUp.SetActive(true);
    world.time.timeScale = 0.1f; // the blend keeps its pace in slow motion
    // Thirty frames make half of the one-second blend, which only holds if the blend ignores
    // timeScale; at a tenth of the speed it would have covered about a twentieth.
    test::StepFrames(world, 30);
    EXPECT_NEAR(glm::distance(At(), glm::mix(from, to, 0.5f)), 0.0f, 0.1f) << "halfway";
    test::StepFrames(world, 6);
    // Frame 36 of 60 would be 0.6 of the way on a straight line. Being further than that shows the
    // easing: slow at the start, ahead of linear past the middle.
    EXPECT_GT(glm::distance(At(), from) / glm::distance(to, from), 0.6f);
    test::StepFrames(world, 30);
    EXPECT_NEAR(glm::distance(At(), to), 0.0f, Near);
    EXPECT_FALSE(brain.IsBlending());
    // Facing the target.
    const glm::vec3 forward = camera.GetTransform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(4, 0, 0) - to)), 1.0f, Near);

    // With the blend over, a moved target carries the camera along within a single frame and no
    // new blend starts.
    target.GetTransform().SetPosition({6, 0, 0});
    test::StepFrames(world, 1);
    EXPECT_NEAR(glm::distance(At(), glm::vec3(6, 1, -2)), 0.0f, Near);
    // Clearing both links leaves the virtual camera at its last position, so the target's move to
    // x = 9 must not reach the camera.
    virtualCamera.follow = {};
    virtualCamera.lookAt = {};
    target.GetTransform().SetPosition({9, 0, 0});
    test::StepFrames(world, 2);
    EXPECT_NEAR(glm::distance(At(), glm::vec3(6, 1, -2)), 0.0f, Near) << "stays where it is";
}

TEST_F(BrainWorld, TheHighestPriorityLiveCameraWins) {
    closeUp.SetActive(true);
    SceneObject& wide = world.CreateObject("Wide");
    wide.GetTransform().SetPosition({0, 20, 0});
    wide.AddComponent<VirtualCamera>().priority = virtualCamera.priority + 1;
    // No blend, so one frame is enough to arrive. The wide camera follows nothing, and its own
    // position is therefore the expected one.
    brain.blendTime = 0.0f;
    test::StepFrames(world, 1);
    EXPECT_EQ(brain.Live(), wide.GetComponent<VirtualCamera>());
    EXPECT_NEAR(glm::distance(At(), glm::vec3(0, 20, 0)), 0.0f, Near);
}

} // namespace
} // namespace pombel
