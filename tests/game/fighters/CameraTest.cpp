/*
 * Checks the camera that follows the player's fighter, and the small components that spin, face,
 * offset or randomize a transform. The FollowCamera fixture steps one frame at a time, and its
 * first frame puts the camera straight at its offset, so tests run that frame before they move the
 * target or press a key. The other tests build a small world of their own and compare the
 * resulting transform with a value worked out by hand.
 */
#include "game/fighters/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/common/GameTags.h"
#include "game/fighters/LocalOffset.h"
#include "game/fighters/LookAtCamera.h"
#include "game/fighters/RandomTransform.h"
#include "game/fighters/Rotate.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

constexpr glm::vec3 Offset{0.0f, 10.0f, -8.0f}; // height 10, distance 8

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class FollowCamera : public ::testing::Test {
protected:
    FollowCamera() {
        world.AddSystem<Platform>(window);
        target = &world.CreateObject("Fighter");
        // The tag is the one link to the target given here; nothing on the controller is set to
        // the fighter.
        target->SetTag(Tags::Player);
        SceneObject& object = world.CreateObject("Camera");
        // Far from the expected offset, so finding the camera there after one frame proves that it
        // was placed and did not merely start there.
        object.GetTransform().SetPosition({50, 50, 50});
        follow = &object.AddComponent<CameraController>();
        // The controller takes a positive distance behind the target, so the -8 along z becomes 8.
        follow->offsetDistance = -Offset.z;
        follow->offsetHeight = Offset.y;
        follow->rotateSpeed = 2.0f;
    }
    void Frame() {
        // Input is polled before the step, so a key pressed by a test already counts in the next
        // frame.
        window.PollEvents();
        world.Step(test::FrameStep);
    }
    glm::vec3 CameraAt() const { return follow->GetTransform().Position(); }

    World world;
    NullWindow window;
    SceneObject* target = nullptr;
    CameraController* follow = nullptr;
};

struct SmoothingCase {
    const char* label;
    float smoothing; // per second, at 60 frames a second
    float share;     // of the remaining way covered in a frame
};

// GoogleTest finds this through the argument's namespace and prints the label instead of the
// struct's raw bytes.
void PrintTo(const SmoothingCase& c, std::ostream* out) {
    *out << c.label;
}

class CameraSmoothing : public FollowCamera, public ::testing::WithParamInterface<SmoothingCase> {};

// Each frame covers smoothing x frame time of the remaining way, at most all
// of it; the camera always looks at the target.
TEST_P(CameraSmoothing, CoversItsShareOfTheWayEachFrame) {
    follow->smoothing = GetParam().smoothing;
    Frame(); // starts behind and above the target
    ExpectNear(CameraAt(), Offset);
    target->GetTransform().SetPosition({6, 0, 0});
    Frame();
    // At a smoothing of 30 the share is 30 / 60 = 0.5, so the camera has moved 3 of the 6 units.
    ExpectNear(CameraAt(), Offset + glm::vec3(6.0f * GetParam().share, 0, 0));
    // Measured from where the camera is now, so it holds for a camera that lags or never moves:
    // that one must still turn towards the target.
    const glm::vec3 towards = glm::normalize(glm::vec3(6, 0, 0) - CameraAt());
    ExpectNear(follow->GetTransform().Forward(), towards);
}

// 600 / 60 would be ten times the way; the share is held at 1, so the camera lands on its goal and
// does not overshoot.
INSTANTIATE_TEST_SUITE_P(Rates, CameraSmoothing,
                         ::testing::Values(SmoothingCase{"Snaps", 60.0f, 1.0f},
                                           SmoothingCase{"SnapsBeyondOne", 600.0f, 1.0f},
                                           SmoothingCase{"Half", 30.0f, 0.5f},
                                           SmoothingCase{"NeverMoves", 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

// F stops following where the camera is; F again follows on from there.
TEST_F(FollowCamera, FTwiceReturnsToFollowingFromWhereItWasLeft) {
    follow->smoothing = 30.0f;
    Frame();
    window.PressKey(Key::F);
    Frame();
    // Released so that the next press of F counts as a new one.
    window.ReleaseKey(Key::F);
    EXPECT_FALSE(follow->following);
    target->GetTransform().SetPosition({10, 0, 0});
    // At half the way per frame, twenty frames would close nearly all of the 10 units if the
    // camera were still following.
    for (int i = 0; i < 20; ++i)
        Frame();
    ExpectNear(CameraAt(), Offset);
    window.PressKey(Key::F);
    Frame();
    // The frame that switches following back on also moves the camera, which is why one frame
    // already covers 5 of the 10 units.
    EXPECT_TRUE(follow->following);
    ExpectNear(CameraAt(), Offset + glm::vec3(5, 0, 0)); // half of the way, from where it was
}

// Q and E turn the offset round the target by a fixed step each frame.
TEST_F(FollowCamera, QAndETurnTheOffsetByAStepPerFrame) {
    // With a share of 1 the camera sits exactly on the turned offset, so no lag blurs the angle.
    follow->smoothing = 60.0f;
    Frame();
    window.PressKey(Key::E);
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_EQ(follow->rotate, 1.0f);
    // 15 frames x 2 degrees = 30 degrees, which puts the camera at about (-4, 10, -6.93).
    const float turned = glm::radians(15 * 2.0f); // about world up
    ExpectNear(CameraAt(), {-8.0f * std::sin(turned), 10.0f, -8.0f * std::cos(turned)});
    window.ReleaseKey(Key::E);
    window.PressKey(Key::Q);
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_EQ(follow->rotate, -1.0f);
    // Fifteen steps the other way undo the turn exactly, back to the starting offset.
    ExpectNear(CameraAt(), Offset);
    window.ReleaseKey(Key::Q);
    Frame();
    EXPECT_EQ(follow->rotate, 0.0f);
}

// -180 degrees a second: a quarter turn, counter-clockwise from above, in 0.5 s.
TEST(Rotate, TurnsHalfATurnASecondByDefault) {
    World world;
    Rotate& rotate = world.CreateObject("Star").AddComponent<Rotate>();
    // A step of no time starts the component first, so that the half second below counts in full:
    // -180 x 0.5 = -90.
    world.Step(0.0f); // starts
    test::StepSeconds(world, 0.5f);
    EXPECT_NEAR(rotate.angle, -90.0f, 1e-3f);
    ExpectNear(rotate.GetTransform().Forward(), {-1, 0, 0});
}

TEST(LookAtCamera, PointsStraightAwayFromTheCamera) {
    World world;
    SceneObject& camera = world.CreateObject("Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({3, 10, -8});
    SceneObject& label = world.CreateObject("Label");
    label.GetTransform().SetPosition({0, 2, 0});
    label.AddComponent<LookAtCamera>();
    test::StepFrames(world, 2);
    // Label minus camera: (0 - 3, 2 - 10, 0 + 8). The label's forward runs on along the camera's
    // line of sight, not back towards it.
    ExpectNear(label.GetTransform().Forward(), glm::normalize(glm::vec3(-3, -8, 8)));
}

// The parent's turning is ignored: the same world offset whichever way it faces.
TEST(LocalOffset, KeepsAWorldOffsetFromItsParent) {
    World world;
    SceneObject& fighter = world.CreateObject("Fighter");
    SceneObject& label = world.CreateObject("Label", &fighter.GetTransform());
    label.AddComponent<LocalOffset>().offset = {0.5f, 2.5f, 0.0f};
    fighter.GetTransform().SetPosition({4, 0, 1});
    // If the offset turned with the parent, 135 degrees would swing its x part away. Kept in world
    // axes, the result is (4, 0, 1) + (0.5, 2.5, 0).
    fighter.GetTransform().SetEulerAngles({0, 135, 0});
    test::StepFrames(world, 2);
    ExpectNear(label.GetTransform().Position(), {4.5f, 2.5f, 1.0f});
}

TEST(RandomTransform, GivesAHeadingAndASizeInRangeFromTheSeed) {
    World world;
    SceneObject& prop = world.CreateObject("Rock");
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        Random random(seed);
        // The same object is used for all seeds, so each call has to replace the last heading and
        // size; if they added up, the fresh twin below would differ.
        RandomTransform::Apply(prop.GetTransform(), random);
        const glm::vec3 euler = prop.GetTransform().EulerAngles();
        const glm::vec3 scale = prop.GetTransform().LocalScale();
        // Only the heading about the vertical may change; a tilt would show in x or z.
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.y, scale.z);
        EXPECT_GE(scale.x, 0.2f);
        EXPECT_LE(scale.x, 0.8f);
        // A second generator with the same seed must give exactly the same result on another
        // object.
        Random again(seed);
        SceneObject& twin = world.CreateObject("Twin");
        RandomTransform::Apply(twin.GetTransform(), again);
        EXPECT_EQ(twin.GetTransform().Rotation(), prop.GetTransform().Rotation());
        EXPECT_EQ(twin.GetTransform().LocalScale(), scale);
    }
}

} // namespace
} // namespace pombel
