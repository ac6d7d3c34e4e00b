/*
 * Checks the helpers that tween a Transform's position, scale and rotation, using the TweenManager
 * that belongs to a World. Unlike tests that call Advance, these step the whole world, so frame
 * time, time scale and the destruction of objects all take part. Each test gets a fresh world with
 * one object, starts tweens on its transform, steps for a known time and compares the transform
 * with the value that time should give.
 */
#include "engine/tween/TweenTransform.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::StepSeconds;

constexpr float Tolerance = 1e-4f;
constexpr float QuarterStep = 0.25f; // exact in binary: tween ends fall on frames

// The dot product of two unit quaternions is the cosine of half the angle between them, so 1 or -1
// means that no turn separates them.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // q and -q are the same turn.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

class TweenTransformTest : public ::testing::Test {
protected:
    // The two references below point into the world, so it has to be declared first. They must not
    // be used once the object has been destroyed and freed.
    World world{7};
    SceneObject& object = world.CreateObject("Countdown");
    Transform& transform = object.GetTransform();
};

TEST_F(TweenTransformTest, WorldDrivesTheManagerEachFrame) {
    // Each call has to give the same manager, or a tween started through one call could not be
    // killed or counted through another.
    EXPECT_EQ(&Tweens(world), &Tweens(world));
    TweenLocalPosition(transform, {2, 4, 6}, 1.0f).SetEase(Ease::Linear);
    world.Step(QuarterStep);
    // A quarter of the way to y = 4.
    EXPECT_NEAR(transform.LocalPosition().y, 1.0f, Tolerance);
    StepSeconds(world, 0.75f, QuarterStep);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(2, 4, 6));
}

TEST_F(TweenTransformTest, MovesInWorldOrLocalSpaceAndScales) {
    SceneObject& parent = world.CreateObject("Panel");
    parent.GetTransform().SetPosition({10, 0, 0});
    transform.SetParent(&parent.GetTransform(), false);
    TweenPosition(transform, {12, 0, 0}, 0.5f);
    TweenScale(transform, {1.0f, 1.2f, 1.0f}, 0.5f).SetEase(Ease::OutBack);
    StepSeconds(world, 0.5f, QuarterStep);
    // World x 12 under a parent at x 10 is a local x of 2.
    EXPECT_NEAR(transform.LocalPosition().x, 2.0f, Tolerance);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f, 1.2f, 1.0f));

    // Relative: the end is an offset from where the tween starts.
    TweenLocalPosition(transform, {0, 5, 0}, 1.0f).SetRelative();
    TweenScale(transform, 0.0f, 1.0f);
    StepSeconds(world, 1.0f, QuarterStep);
    // The relative end (0, 5, 0) is added to the local position (2, 0, 0), so x stays and y
    // becomes 5.
    EXPECT_NEAR(transform.LocalPosition().x, 2.0f, Tolerance);
    EXPECT_NEAR(transform.LocalPosition().y, 5.0f, Tolerance);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(0.0f));
}

TEST_F(TweenTransformTest, RotatesTheShortWayOrBeyond360) {
    TweenLocalRotation(transform, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    StepSeconds(world, 0.5f, QuarterStep);
    // 270 is reached by turning -90, so halfway is -45.
    ExpectSameRotation(transform.LocalRotation(), Transform::FromEuler({0, -45, 0}));
    StepSeconds(world, 0.5f, QuarterStep);
    ExpectSameRotation(transform.LocalRotation(), Transform::FromEuler({0, 270, 0}));

    transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // As a plain rotation 720 degrees is no turn at all; Beyond360 has to keep the full angle.
    TweenLocalRotation(transform, {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    std::vector<float> zAngles;
    for (int i = 0; i < 8; ++i) {
        world.Step(0.125f);
        zAngles.push_back(transform.LocalEulerAngles().z);
    }
    // 90 degrees per eighth: it really goes round twice.
    const float expected[] = {90, 180, 270, 0, 90, 180, 270, 0};
    for (size_t i = 0; i < zAngles.size(); ++i) {
        // Adding 1 before the fmod and taking it off afterwards turns an angle just under 360 into
        // one just under 0, so 359.999 still matches an expected 0.
        EXPECT_NEAR(std::fmod(zAngles[i] + 1.0f, 360.0f) - 1.0f, expected[i], 1e-2f) << i;
    }
}

TEST_F(TweenTransformTest, RotateByAddsToTheCurrentRotation) {
    transform.SetLocalEulerAngles({0, 0, 30});
    TweenRotateBy(transform, {0, 0, 360}, 1.0f).SetEase(Ease::Linear);
    StepSeconds(world, 0.5f, QuarterStep);
    // The added 360 is not folded away: halfway is 30 + 180 = 210, though the end below looks the
    // same as the start.
    ExpectSameRotation(transform.LocalRotation(), Transform::FromEuler({0, 0, 210}));
    StepSeconds(world, 0.5f, QuarterStep);
    ExpectSameRotation(transform.LocalRotation(), Transform::FromEuler({0, 0, 30}));
    EXPECT_EQ(Tweens(world).ActiveCount(), 0u);
}

TEST_F(TweenTransformTest, EndlessIncrementalSpinKeepsTurning) {
    // A loading ring: -360 per second, adding to the rotation, forever.
    TweenRotateBy(transform, {0, 0, -360}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(EndlessLoops, LoopType::Incremental);
    float previousAngle = 0.0f;
    float turned = 0.0f;
    // 50 loops of 1 s with 8 frames each, so every frame has to turn -360 / 8 = -45 degrees.
    for (int frame = 0; frame < 50 * 8; ++frame) {
        world.Step(0.125f);
        // The angle is read from where the turned x axis points, which avoids any choice of Euler
        // angles.
        const glm::vec3 right = transform.LocalRotation() * glm::vec3(1, 0, 0);
        const float angle = glm::degrees(std::atan2(right.y, right.x));
        float delta = angle - previousAngle;
        // atan2 jumps where the angle passes 180. Going from -135 to 180 gives a difference of
        // 315, which becomes the real turn of -45.
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        EXPECT_NEAR(delta, -45.0f, 1e-2f) << frame; // never stalls or jumps back
        turned += delta;
        previousAngle = angle;
    }
    // The sum catches small errors that stay under the limit of a single frame but would add up
    // over 400 frames.
    EXPECT_NEAR(turned, -50.0f * 360.0f, 0.5f);
    EXPECT_EQ(Tweens(world).ActiveCount(), 1u);
}

TEST_F(TweenTransformTest, UnscaledTweenRunsAtTimeScaleZero) {
    SceneObject& ring = world.CreateObject("Ring");
    world.time.timeScale = 0.0f;
    TweenScale(transform, 2.0f, 1.0f).SetEase(Ease::Linear);
    TweenScale(ring.GetTransform(), 2.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    StepSeconds(world, 0.5f, QuarterStep);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    EXPECT_NEAR(ring.GetTransform().LocalScale().x, 1.5f, Tolerance);
    world.time.timeScale = 1.0f;
    // The first tween only now gets its first half second and reaches 1.5, while the ring gets its
    // second half and ends at 2.
    StepSeconds(world, 0.5f, QuarterStep);
    EXPECT_NEAR(transform.LocalScale().x, 1.5f, Tolerance);
    EXPECT_EQ(ring.GetTransform().LocalScale(), glm::vec3(2.0f));
}

TEST_F(TweenTransformTest, DestroyedObjectEndsItsTweensQuietly) {
    SceneObject& child = world.CreateObject("Shield", &transform);
    int callbacks = 0;
    // Each tween gets its own copy of the lambda, but all copies count in the same int.
    auto count = [&callbacks] { ++callbacks; };
    TweenLocalPosition(transform, {0, 5, 0}, 2.0f).OnUpdate(count).OnComplete(count).OnKill(count);
    TweenScale(child.GetTransform(), 3.0f, 2.0f).SetId("Pulse").OnKill(count);
    ShakePosition(child.GetTransform(), 2.0f, 1.0f).OnComplete(count);
    world.Step(QuarterStep);
    // The first step was expected to call back, so the count starts again before the object goes.
    callbacks = 0;

    object.Destroy(); // freed at the end of this frame, the child with it
    world.Step(QuarterStep);
    const int duringLastFrame = callbacks; // the frame still ran the tweens
    StepSeconds(world, 3.0f, QuarterStep);
    Tweens(world).Kill("Pulse", true);
    Tweens(world).KillAll(true);
    // Neither further steps nor completing kills may call back for the object or its child.
    EXPECT_EQ(callbacks, duringLastFrame);
    EXPECT_FALSE(Tweens(world).IsRunning("Pulse"));
    EXPECT_EQ(Tweens(world).ActiveCount(), 0u);
}

TEST_F(TweenTransformTest, KillByTransformEndsTheTweensOfItsObject) {
    SceneObject& other = world.CreateObject("Other");
    TweenScale(transform, 1.07f, 0.1f).SetLoops(2, LoopType::Yoyo);
    TweenLocalPosition(transform, {1, 0, 0}, 1.0f);
    TweenLocalPosition(other.GetTransform(), {1, 0, 0}, 1.0f);
    // This is about 0.03 s, short enough that the scale tween, 0.2 s with both loops, is still
    // live and counted by the kill.
    world.Step(QuarterStep / 8);
    EXPECT_EQ(Tweens(world).Kill(transform), 2);
    EXPECT_EQ(Tweens(world).ActiveCount(), 1u);
}

TEST_F(TweenTransformTest, ShakeEndsAtTheRestPosition) {
    transform.SetLocalPosition({42.5f, 0, 0});
    ShakePosition(transform, 0.15f, 20.0f, 50, 90.0f);
    bool moved = false;
    for (int frame = 0; frame < 12; ++frame) {
        world.Step(test::FrameStep);
        // One frame away from the rest position is enough; without this check a shake that never
        // moved would pass the comparison at the end.
        moved |= transform.LocalPosition() != glm::vec3(42.5f, 0, 0);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(42.5f, 0, 0));
}

} // namespace
} // namespace pombel
