/*
 * Checks how an Animator turns controller states, parameters and layer weights into bone poses,
 * root movement and event messages. The tests share one controller text and a small rig, built
 * afresh for each test. Some call Advance with a chosen step to look at the animator alone; others
 * step the world, which brings in the time scale, culling and AnimatorSystem. Parameter, state and
 * weight changes reach the bones at the next step, so a test sets them, steps, and then reads the
 * transforms. The swing layer starts at weight 0 and has to be raised before it poses or fires.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/anim/AnimatorMoveReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestRig.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::ArmAngle;
using test::FrameStep;
using test::RollDegrees;
using test::WalkSpeed;

// Base layer: a blend tree from standing to walking by "Forward", a ramp, a
// one-shot ramp and a dizzy state reached by the bool "Stunned". Layer 1
// raises the arm (masked to it) with a "Swing" event; layer 2 adds a lean.
constexpr const char* Controller = R"({
  "parameters": [ { "name": "Forward", "type": "float" },
                  { "name": "Lean", "type": "float" },
                  { "name": "Stunned", "type": "bool" } ],
  "layers": [
    { "name": "Base", "defaultState": "Move",
      "states": [
        { "name": "Move", "blendParameter": "Forward",
          "motions": [ { "clip": "Test/Lower", "threshold": 0 },
                       { "clip": "Test/Walk", "threshold": 1 } ] },
        { "name": "Ramp", "clip": "Test/Ramp" },
        { "name": "Once", "clip": "Test/Ramp", "loop": false },
        { "name": "Dizzy", "clip": "Test/Raise" } ],
      "transitions": [
        { "from": "any", "to": "Dizzy", "duration": 0.2,
          "conditions": [ { "parameter": "Stunned", "mode": "if" } ] },
        { "from": "Dizzy", "to": "Move",
          "conditions": [ { "parameter": "Stunned", "mode": "ifNot" } ] } ] },
    { "name": "Swing", "weight": 0, "mask": [ "Arm" ],
      "states": [ { "name": "Attack", "clip": "Test/Raise",
                    "events": [ { "name": "Swing", "time": 0.1, "string": "whoosh" } ] } ] },
    { "name": "Lean", "blending": "additive",
      "states": [ { "name": "Lean", "clip": "Test/Lean", "inputs": { "lean": "Lean" } } ] } ]
})";

// Layer numbers are positions in the controller's "layers" array, with Base at 0. Reordering that
// array means changing these too.
constexpr int SwingLayer = 1;
constexpr int LeanLayer = 2;

class AnimatorTest : public ::testing::Test {
protected:
    // The clips are registered before the controller text that names them is parsed, and the rig
    // is built last because it plays that controller.
    AnimatorTest() {
        test::RegisterTestClips(world);
        rig = test::MakeTestRig(world, test::ParseTestController(world, Controller));
    }

    // The rig holds plain pointers to objects that live in this world, so they are good only as
    // long as it is. Googletest builds a new fixture for each test and each parameter case, so
    // weights, states and clocks do not carry over.
    World world;
    test::TestRig rig;
};

// --- Parameters -------------------------------------------------------------

TEST_F(AnimatorTest, DampedFloatEasesTowardItsTargetAndSettles) {
    Animator& a = *rig.animator;
    // The third argument is the damping time and the fourth the time step. One frame is about a
    // sixth of the 0.1 s damping time, so the value has to leave 0 but stay well short of 1.
    a.SetFloat("Forward", 1.0f, 0.1f, FrameStep);
    const float first = a.GetFloat("Forward");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.2f) << "one frame moves only part of the way";
    // Sixty frames are one second, ten damping times, which is long enough to come within 0.001 of
    // the target.
    for (int i = 0; i < 60; ++i)
        a.SetFloat("Forward", 1.0f, 0.1f, FrameStep);
    EXPECT_NEAR(a.GetFloat("Forward"), 1.0f, 1e-3f);
    a.SetFloat("Forward", 0.25f);
    EXPECT_EQ(a.GetFloat("Forward"), 0.25f) << "the plain form sets at once";
}

TEST_F(AnimatorTest, UnknownOrMistypedNamesLogOneErrorEachAndChangeNothing) {
    Animator& a = *rig.animator;
    a.SetFloat("Forward", 0.5f);
    LogCapture log;
    a.SetFloat("Speed", 1.0f);
    a.SetFloat("Speed", 2.0f, 0.1f, FrameStep);
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    a.SetBool("Forward", true); // a float, not a bool
    a.Play("Jump");
    // "Attack" does exist, but a state is looked up only on the layer that was asked for.
    a.Play("Attack", 0); // on layer 1, not 0
    a.SetLayerWeight(7, 1.0f);
    // There are seven bad calls but five errors: the three uses of "Speed", two writes and a read,
    // share one. The mistyped bool, the two unknown states and the missing layer give one each.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no parameter 'Speed'"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'Forward' is a float, not a bool"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no state 'Jump'"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no state 'Attack' on layer 0"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no layer 7"));
    // The float keeps the value from before the bad calls, and the base layer is still in its
    // default state, so a refused call has no half-done effect.
    EXPECT_EQ(a.GetFloat("Forward"), 0.5f);
    EXPECT_EQ(a.CurrentStateName(0), "Move");
}

// --- Layers -----------------------------------------------------------------

struct WeightCase {
    const char* name;
    float weight;
};

// Googletest finds this overload by argument type and prints the case's name in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const WeightCase& weight, std::ostream* out) {
    *out << weight.name;
}

class LayerWeight : public AnimatorTest, public ::testing::WithParamInterface<WeightCase> {};

// The base plays its neutral clip because "Forward" is 0, so the arm's roll comes from the swing
// layer alone. At weight 0.25 it is 90 × 0.25 = 22.5 degrees. The leg's y of -0.5 is its rest
// height, which the attack clip would raise if the mask let it through.
TEST_P(LayerWeight, SwingLayerBlendsOverTheBaseOnlyOnItsMaskedBones) {
    const float weight = GetParam().weight;
    rig.animator->SetLayerWeight(SwingLayer, weight);
    rig.animator->Advance(FrameStep);
    EXPECT_NEAR(RollDegrees(*rig.arm), ArmAngle * weight, 0.01f);
    // The attack clip also lifts the leg, but the layer's mask keeps it out.
    EXPECT_FLOAT_EQ(rig.leg->LocalPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetLayerWeight(SwingLayer), weight);
}

// The last argument turns each case name into part of the test name, so the names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Weights, LayerWeight,
                         ::testing::Values(WeightCase{"ZeroWeight", 0.0f},
                                           WeightCase{"QuarterWeight", 0.25f},
                                           WeightCase{"HalfWeight", 0.5f},
                                           WeightCase{"FullWeight", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lean layer gives no weight in the controller and starts at full: input 2 × 10 degrees gives
// 20. At weight 0.5 the same input gives 10. The second step must replace the first lean, not pile
// another on top of it.
TEST_F(AnimatorTest, AdditiveLayerAddsItsPoseScaledByWeight) {
    rig.animator->SetFloat("Lean", 2.0f);
    rig.animator->Advance(FrameStep);
    EXPECT_NEAR(RollDegrees(*rig.spine), 2.0f * test::LeanDegreesPerUnit, 0.01f);
    rig.animator->SetLayerWeight(LeanLayer, 0.5f);
    rig.animator->Advance(FrameStep);
    EXPECT_NEAR(RollDegrees(*rig.spine), test::LeanDegreesPerUnit, 0.01f);
}

// Setting the base layer to 0 is ignored, since there is nothing beneath it to blend with, and it
// reads back as 1. Other layers are held to an upper limit of 1, so 3.0 is stored as 1.
TEST_F(AnimatorTest, BaseLayerAlwaysCountsInFullAndWeightsClamp) {
    rig.animator->SetLayerWeight(0, 0.0f);
    EXPECT_EQ(rig.animator->GetLayerWeight(0), 1.0f);
    rig.animator->SetLayerWeight(SwingLayer, 3.0f);
    EXPECT_EQ(rig.animator->GetLayerWeight(SwingLayer), 1.0f);
}

// --- States -----------------------------------------------------------------

struct PlayCase {
    const char* name;
    const char* state;
    // Normalised time counts whole loops: 1.5 means halfway through the second pass.
    float from;
    float advance;     // seconds
    float armX;        // rest 0.5 + the ramp's normalised time
    float reportedEnd; // NormalizedTime afterwards
};

void PrintTo(const PlayCase& play, std::ostream* out) {
    *out << play.name;
}

class PlayFrom : public AnimatorTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayFrom, StartsTheStateAtTheGivenNormalisedTime) {
    const PlayCase c = GetParam();
    // Two of the cases advance by 0 seconds, so this also shows that a step of no length still
    // writes the pose of the state just started.
    rig.animator->Play(c.state, 0, c.from);
    rig.animator->Advance(c.advance);
    EXPECT_EQ(rig.animator->CurrentStateName(0), c.state);
    EXPECT_NEAR(rig.arm->LocalPosition().x, c.armX, 1e-4f);
    EXPECT_NEAR(rig.animator->NormalizedTime(0), c.reportedEnd, 1e-4f);
}

// The reported time and the pose part ways after the first loop. A looping ramp at 1.5 poses the
// arm at 0.5 + 0.5 = 1.0 but still reports 1.5. The one-shot goes from 0.9 by 1 s of a 2 s clip to
// 1.4, while its pose is held at the end, 0.5 + 1.0 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayFrom,
    ::testing::Values(PlayCase{"AQuarterIn", "Ramp", 0.25f, 0.0f, 0.75f, 0.25f},
                      // A 2 s clip: half a second adds 0.25.
                      PlayCase{"AQuarterInThenHalfASecond", "Ramp", 0.25f, 0.5f, 1.0f, 0.5f},
                      PlayCase{"HalfIntoTheSecondLoop", "Ramp", 1.5f, 0.0f, 1.0f, 1.5f},
                      PlayCase{"OneShotHoldsTheEnd", "Once", 0.9f, 1.0f, 1.5f, 1.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, BoolTransitionCrossFadesIntoTheStunnedStateAndBack) {
    Animator& a = *rig.animator;
    a.SetBool("Stunned", true);
    // The condition is tested inside Advance and the new fade uses that same step's time, so 0.1 s
    // of 0.2 s gives half of 90 degrees. The current state is already the target while the fade
    // runs.
    a.Advance(0.1f);
    EXPECT_EQ(a.CurrentStateName(0), "Dizzy");
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_NEAR(RollDegrees(*rig.arm), ArmAngle * 0.5f, 0.5f) << "halfway through 0.2 s";
    a.Advance(0.1f);
    // "Stunned" is still true here, so this also shows that the transition from "any" does not
    // start Dizzy over while it is the current state.
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_NEAR(RollDegrees(*rig.arm), ArmAngle, 0.01f);
    a.SetBool("Stunned", false);
    // The way back gives no duration, so a single frame is enough to both change the state and
    // drop the raised arm completely.
    a.Advance(FrameStep);
    EXPECT_EQ(a.CurrentStateName(0), "Move");
    EXPECT_NEAR(RollDegrees(*rig.arm), 0.0f, 0.01f) << "no cross-fade time: at once";
}

// --- Root motion --------------------------------------------------------------

struct MotionCase {
    const char* name;
    float forward;
    float speed;
    float timeScale;
    AnimatorUpdateMode mode;
    float metres; // after one second of frames
};

void PrintTo(const MotionCase& motion, std::ostream* out) {
    *out << motion.name;
}

class RootMotion : public AnimatorTest, public ::testing::WithParamInterface<MotionCase> {};

// The clip walks along its own +z; the quarter turn about y makes that world +x. A result in z
// would mean the step was applied without the object's rotation.
TEST_P(RootMotion, MovesTheObjectAlongItsFacingByClipSpeedTimesPlaybackSpeed) {
    const MotionCase c = GetParam();
    rig.root->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +x
    rig.animator->SetFloat("Forward", c.forward);
    rig.animator->speed = c.speed;
    rig.animator->updateMode = c.mode;
    world.time.timeScale = c.timeScale;
    test::StepSeconds(world, 1.0f);
    const glm::vec3 p = rig.root->GetTransform().Position();
    EXPECT_NEAR(p.x, c.metres, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

// "Forward" mixes the standing and walking clips, and their root speeds with them: 0.5 gives 1.5 m
// in one second. Playback speed multiplies the distance, so 1.2 gives 3.6 m. The time scale does
// so only in Normal mode; UnscaledTime still covers the full 3 m with the scale at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RootMotion,
    ::testing::Values(
        MotionCase{"FullWalk", 1.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, WalkSpeed},
        MotionCase{"HalfForward", 0.5f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, WalkSpeed * 0.5f},
        MotionCase{"FasterPlayback", 1.0f, 1.2f, 1.0f, AnimatorUpdateMode::Normal,
                   WalkSpeed * 1.2f},
        MotionCase{"HalfTimeScale", 1.0f, 1.0f, 0.5f, AnimatorUpdateMode::Normal, WalkSpeed * 0.5f},
        MotionCase{"TimeStopped", 1.0f, 1.0f, 0.0f, AnimatorUpdateMode::Normal, 0.0f},
        MotionCase{"UnscaledWhileTimeStopped", 1.0f, 1.0f, 0.0f, AnimatorUpdateMode::UnscaledTime,
                   WalkSpeed},
        MotionCase{"Standing", 0.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, UnderATurnedParentTheObjectWalksAlongItsFacingAndStandsStill) {
    SceneObject* parent = nullptr;
    {
        World::BuildScope build(world);
        parent = &world.CreateObject("Carrier");
    }
    parent->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    parent->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +x
    // Passing false keeps the rig's local pose, so it lands on the carrier at x = 1 and faces +x
    // with it.
    rig.root->GetTransform().SetParent(&parent->GetTransform(), false);
    // Half a second of standing comes first, because a root step of nothing, written back through
    // a moved and turned parent, must not drift.
    test::StepSeconds(world, 0.5f);
    EXPECT_NEAR(rig.root->GetTransform().Position().x, 1.0f, 1e-4f) << "standing";
    rig.animator->SetFloat("Forward", 1.0f);
    test::StepSeconds(world, 1.0f);
    // The walk goes from x = 1 to 4. If the parent's turn were applied to the step twice, the rig
    // would head along -z instead.
    EXPECT_NEAR(rig.root->GetTransform().Position().x, 1.0f + WalkSpeed, 1e-3f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesThePose) {
    rig.animator->SetFloat("Forward", 1.0f);
    test::StepFrames(world, 10);
    const glm::vec3 leg = rig.leg->LocalPosition();
    world.time.timeScale = 0.0f;
    test::StepFrames(world, 10);
    // Exact equality is meant: with no time passing, the walking leg must come out bit for bit
    // where it was, not merely close.
    EXPECT_EQ(rig.leg->LocalPosition(), leg);
}

// Takes the movement itself, as the player's mover does.
class MoveTaker : public Component, public AnimatorMoveReceiver {
public:
    // DeltaPosition holds the movement of the current step, so adding it up once per call gives
    // the whole path: 60 calls of 0.05 m make 3 m.
    void OnAnimatorMove(Animator& animator) override {
        ++calls;
        moved += animator.DeltaPosition();
    }
    int calls = 0;
    glm::vec3 moved{0.0f};
};

TEST_F(AnimatorTest, AReceiverOnTheObjectTakesTheRootMotionInsteadOfTheTransform) {
    // The receiver is added after the rig has woken, so the animator must notice one that arrives
    // late.
    MoveTaker& taker = rig.root->AddComponent<MoveTaker>();
    rig.animator->SetFloat("Forward", 1.0f);
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(taker.calls, 60);
    EXPECT_NEAR(taker.moved.z, WalkSpeed, 1e-3f);
    // With a receiver present the transform is left alone, hence the exact zero. Moving it as well
    // would count the walk twice.
    EXPECT_EQ(rig.root->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(AnimatorTest, WithoutReceiverAndRootMotionOffTheObjectStays) {
    rig.animator->applyRootMotion = false;
    rig.animator->SetFloat("Forward", 1.0f);
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(rig.root->GetTransform().Position(), glm::vec3(0.0f));
    // Switching root motion off stops the move from being applied, not from being worked out: the
    // last frame still reports 3 / 60 = 0.05 m.
    EXPECT_NEAR(rig.animator->DeltaPosition().z, WalkSpeed * FrameStep, 1e-4f);
}

// --- Events -----------------------------------------------------------------

// Counts the "Swing" messages its object receives.
class SwingListener : public Component {
public:
    SwingListener() {
        // The message bears the event's own name and carries an AnimationEvent. The cast throws if
        // the payload is of another type, and push_back keeps a copy that outlives the call.
        HandleMessage("Swing", [this](const std::any& value) {
            events.push_back(std::any_cast<const AnimationEvent&>(value));
        });
    }
    std::vector<AnimationEvent> events;
};

struct EventCase {
    const char* name;
    float from;               // Play("Attack", 1, from)
    std::vector<float> steps; // seconds of each Advance (the clip lasts 1 s; event at 0.1)
    size_t fired;
};

void PrintTo(const EventCase& event, std::ostream* out) {
    *out << event.name;
}

class SwingEvent : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// The step list is run through Advance directly, so a case can use steps far longer than a frame.
// The weight is raised first because a layer at 0 fires nothing.
TEST_P(SwingEvent, FiresOncePerLoopCrossedEvenByOneLargeStep) {
    const EventCase c = GetParam();
    auto& listener = rig.root->AddComponent<SwingListener>();
    rig.animator->SetLayerWeight(SwingLayer, 1.0f);
    rig.animator->Play("Attack", SwingLayer, c.from);
    for (const float step : c.steps)
        rig.animator->Advance(step);
    EXPECT_EQ(listener.events.size(), c.fired);
}

// Adding 0.5 before the cast rounds to the nearest frame count, as the cast alone would cut a
// product like 59.999 down to 59. For 0.09 s it is 5.4 + 0.5, cut to 5 frames or 0.083 s, still
// short of the event at 0.1.
std::vector<float> Frames(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * 60.0f + 0.5f), FrameStep);
}

// The event sits at 0.1, 1.1, 2.1 and so on in normalised time. From 1.0, three seconds pass 1.1,
// 2.1 and 3.1. From 0.95, a step of 0.2 ends at 1.15 and passes one; from 0.05, a step of 2.5 ends
// at 2.55 and passes three. When one step ends on the mark and the next begins there, only one of
// them may claim it, yet starting a state on it must count.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwingEvent,
    ::testing::Values(EventCase{"FromTheEndOnlyTheNextLoop", 1.0f, Frames(1.0f), 1},
                      EventCase{"OnePerLoop", 1.0f, Frames(3.0f), 3},
                      EventCase{"NotReachedYet", 0.0f, Frames(0.09f), 0},
                      EventCase{"StartingOnItCounts", 0.1f, {0.01f}, 1},
                      EventCase{"OneStepOverTheLoopEnd", 0.95f, {0.2f}, 1},
                      EventCase{"OneStepOverThreeLoops", 0.05f, {2.5f}, 3},
                      // Landing on it fires once, not twice.
                      EventCase{"LandingOnItFiresOnce", 0.0f, {0.1f, 0.1f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventCarriesItsDetailsAndALayerAtZeroWeightFiresNone) {
    auto& listener = rig.root->AddComponent<SwingListener>();
    rig.animator->Play("Attack", SwingLayer, 0.0f);
    rig.animator->Advance(2.0f);
    EXPECT_TRUE(listener.events.empty()) << "the swing layer is down";
    // Events passed over at weight 0 are not delivered later: the next second holds one mark and
    // gives one event. Any weight above 0 fires in full, here 0.3.
    rig.animator->SetLayerWeight(SwingLayer, 0.3f);
    rig.animator->Advance(1.0f);
    ASSERT_EQ(listener.events.size(), 1u);
    const AnimationEvent& e = listener.events[0];
    EXPECT_EQ(e.name, "Swing");
    EXPECT_EQ(e.state, "Attack");
    EXPECT_EQ(e.layer, SwingLayer);
    // The time is the event's place within the clip, not the running normalised time.
    EXPECT_FLOAT_EQ(e.time, 0.1f);
    EXPECT_EQ(e.stringParameter, "whoosh");
}

TEST_F(AnimatorTest, EventsArriveThroughTheWorldFrameOncePerLoop) {
    auto& listener = rig.root->AddComponent<SwingListener>();
    rig.animator->SetLayerWeight(SwingLayer, 1.0f);
    rig.animator->Play("Attack", SwingLayer, 1.0f);
    test::StepSeconds(world, 4.0f);
    // Four seconds from 1.0 pass 1.1, 2.1, 3.1 and 4.1 and stop at 5.0, before the next mark.
    EXPECT_EQ(listener.events.size(), 4u);
}

// --- Culling ----------------------------------------------------------------

struct CullCase {
    const char* name;
    AnimatorCullingMode mode;
    bool rootMotion;
    int seenFramesAgo; // 0: never seen
    bool posed;
};

void PrintTo(const CullCase& c, std::ostream* out) {
    *out << c.name;
}

class Culling : public AnimatorTest, public ::testing::WithParamInterface<CullCase> {};

// The ramp moves the arm whenever the rig is posed, so a changed x after one frame tells that the
// pose was written. Root motion forces posing even for an unseen culled rig.
TEST_P(Culling, OnlyAnUnseenCulledRigWithoutRootMotionWaitsToBePosed) {
    const CullCase c = GetParam();
    rig.animator->cullingMode = c.mode;
    rig.animator->applyRootMotion = c.rootMotion;
    rig.animator->Play("Ramp", 0, 0.5f);
    test::StepFrames(world, 2);
    // A value of 1 stamps the current frame, which is the previous one by the time the next step
    // runs, and that still counts as seen. A value of 2 stamps one frame earlier, which is too
    // old.
    if (c.seenFramesAgo > 0) {
        // Drawn by a camera, as the renderer stamps it: one of the bones.
        rig.arm->Object().MarkSeen(world.time.frameCount - (c.seenFramesAgo - 1));
    }
    const float before = rig.arm->LocalPosition().x;
    test::StepFrames(world, 1);
    EXPECT_EQ(rig.arm->LocalPosition().x != before, c.posed);
}

constexpr auto Cull = AnimatorCullingMode::CullUpdateTransforms;
constexpr auto Always = AnimatorCullingMode::AlwaysAnimate;

INSTANTIATE_TEST_SUITE_P(Cases, Culling,
                         ::testing::Values(CullCase{"AlwaysAnimateUnseen", Always, false, 0, true},
                                           CullCase{"CulledUnseen", Cull, false, 0, false},
                                           CullCase{"CulledSeenLastFrame", Cull, false, 1, true},
                                           CullCase{"CulledSeenEarlier", Cull, false, 2, false},
                                           CullCase{"CulledWithRootMotion", Cull, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnUnseenRigKeepsItsClockAndEventsAndShowsTheTimeOnceSeen) {
    auto& listener = rig.root->AddComponent<SwingListener>();
    // The twin plays the same controller under the same settings but keeps its default culling
    // mode, giving a pose to compare with. The listener sits on the first rig only, so the twin's
    // events are not counted.
    const test::TestRig twin = test::MakeTestRig(world, rig.animator->Controller());
    for (Animator* animator : {rig.animator, twin.animator}) {
        animator->applyRootMotion = false;
        animator->SetLayerWeight(SwingLayer, 1.0f);
        animator->Play("Attack", SwingLayer, 0.0f);
        animator->Play("Ramp", 0, 0.0f);
    }
    rig.animator->cullingMode = Cull;
    test::StepFrames(world, 1);
    const float held = rig.arm->LocalPosition().x;
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(rig.arm->LocalPosition().x, held) << "nobody looked";
    // In all 61 frames have passed, so the clip stands at about 1.017: beyond the event at 0.1 but
    // short of the next at 1.1.
    EXPECT_EQ(listener.events.size(), 1u) << "the swing's event still fired";

    // The swing (masked to the arm) ends; the ramp under it shows.
    for (Animator* animator : {rig.animator, twin.animator})
        animator->SetLayerWeight(SwingLayer, 0.0f);
    rig.root->MarkSeen(world.time.frameCount);
    test::StepFrames(world, 1);
    EXPECT_NE(rig.arm->LocalPosition().x, held);
    // Both clocks took the same 62 steps, so the positions must match exactly. A clock that
    // stopped while unseen would leave this arm behind its twin.
    EXPECT_EQ(rig.arm->LocalPosition().x, twin.arm->LocalPosition().x)
        << "once seen it stands where an always-posed rig does";
}

// --- Pose writes ------------------------------------------------------------

// Reads every bone's world pose (which cleans it) and returns their versions.
std::vector<uint32_t> CleanVersions(const test::TestRig& rig) {
    std::vector<uint32_t> versions;
    // The order fixes the indices: the arm's version is at 0, which the test below relies on.
    for (const Transform* bone : {rig.arm, rig.leg, rig.spine, &rig.root->GetTransform()}) {
        (void)bone->Position();
        versions.push_back(bone->Version());
    }
    return versions;
}

TEST_F(AnimatorTest, AnUnchangedPoseLeavesTheBonesCleanAndAMovingOneDirtiesThem) {
    rig.animator->applyRootMotion = false;          // a move of nothing still writes the root
    rig.animator->SetLayerWeight(SwingLayer, 1.0f); // a still raised arm over a still base
    // This first step writes the raised arm. Only after it is there a pose on the bones for the
    // second step to match.
    rig.animator->Advance(FrameStep);
    const std::vector<uint32_t> before = CleanVersions(rig);
    rig.animator->Advance(FrameStep);
    EXPECT_EQ(CleanVersions(rig), before) << "a bit-equal pose writes nothing";

    rig.animator->SetLayerWeight(SwingLayer, 0.0f);
    rig.animator->Play("Ramp");
    rig.animator->Advance(FrameStep);
    EXPECT_NE(rig.arm->Version(), before[0]) << "the ramp moves the arm every step";
}

struct OutsideMove {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*move)(Transform& bone);
};

void PrintTo(const OutsideMove& move, std::ostream* out) {
    *out << move.name;
}

class MovedFromOutside : public AnimatorTest, public ::testing::WithParamInterface<OutsideMove> {};

// Both steps work out the same still pose, so skipping unchanged writes by comparing with the last
// pose alone would leave the outside move in place. The bone itself has to be taken into account.
// The comparisons are exact because the same pose is written again.
TEST_P(MovedFromOutside, BetweenTwoStepsTheBoneIsPosedAgain) {
    rig.animator->SetLayerWeight(SwingLayer, 1.0f);
    rig.animator->Advance(FrameStep);
    const glm::vec3 position = rig.arm->LocalPosition();
    const glm::quat rotation = rig.arm->LocalRotation();
    const glm::vec3 scale = rig.arm->LocalScale();
    GetParam().move(*rig.arm);
    rig.animator->Advance(FrameStep);
    EXPECT_EQ(rig.arm->LocalPosition(), position);
    EXPECT_EQ(rig.arm->LocalRotation(), rotation);
    EXPECT_EQ(rig.arm->LocalScale(), scale);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedFromOutside,
    ::testing::Values(OutsideMove{"Shifted",
                                  [](Transform& t) {
                                      t.SetLocalPosition({3.0f, 0.0f, 0.0f});
                                  }},
                      OutsideMove{"Turned",
                                  [](Transform& t) {
                                      t.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
                                  }},
                      OutsideMove{"Scaled", [](Transform& t) { t.SetLocalScale(glm::vec3(2.0f)); }},
                      OutsideMove{"PlacedInTheWorld",
                                  [](Transform& t) {
                                      // This case goes through the world setters rather than the
                                      // local ones, and must be noticed just the same.
                                      t.SetPosition({1.0f, 2.0f, 3.0f});
                                      t.SetRotation(glm::angleAxis(0.5f, glm::vec3(1, 0, 0)));
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AChangeAfterStillStepsIsSeenAtTheNextStep) {
    // Three equal steps come first, so that any shortcut for an unchanged pose is in effect before
    // the changes arrive.
    for (int i = 0; i < 3; ++i)
        rig.animator->Advance(FrameStep);
    rig.animator->SetFloat("Lean", 2.0f);
    rig.animator->Play("Ramp", 0, 0.25f);
    // No time passes, so only the new inputs can cause the change: lean 2 gives 20 degrees, and
    // the ramp at 0.25 puts the arm at 0.5 + 0.25 = 0.75.
    rig.animator->Advance(0.0f);
    EXPECT_NEAR(RollDegrees(*rig.spine), 2.0f * test::LeanDegreesPerUnit, 0.01f);
    EXPECT_NEAR(rig.arm->LocalPosition().x, 0.75f, 1e-4f);

    rig.animator->SetLayerWeight(SwingLayer, 1.0f);
    rig.animator->Advance(0.0f);
    EXPECT_NEAR(RollDegrees(*rig.arm), ArmAngle, 0.01f);
    rig.animator->SetLayerWeight(SwingLayer, 0.0f);
    rig.animator->Advance(0.0f);
    EXPECT_NEAR(RollDegrees(*rig.arm), 0.0f, 0.01f) << "the raise is taken off at once";

    rig.animator->Play("Move");
    rig.animator->SetFloat("Forward", 1.0f);
    // One step of a full second must carry the root the whole 3 m, just as sixty small ones would.
    rig.animator->Advance(1.0f);
    EXPECT_NEAR(rig.root->GetTransform().Position().z, WalkSpeed, 1e-4f) << "the root walks";
}

// --- Rig binding ------------------------------------------------------------

TEST_F(AnimatorTest, BonesAreFoundByNameAtAwakeAndMissingOnesWarnOnce) {
    // The rig has four bones but three are bound: Arm, Leg and Spine. Hips is not moved by the
    // clips.
    EXPECT_EQ(rig.animator->BoundBoneCount(), 3);
    EXPECT_EQ(rig.animator->Bone("Arm"), rig.arm);

    // Capture starts after the fixture's rig is built, so the warnings come from the legless one.
    LogCapture log;
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    {
        // Awake waits for this scope to close, which lets the animator look for its bones once the
        // whole hierarchy stands.
        World::BuildScope build(world);
        root = &world.CreateObject("Legless");
        world.CreateObject("Arm", &root->GetTransform());
        animator = &root->AddComponent<Animator>(rig.animator->Controller());
        EXPECT_EQ(animator->BoundBoneCount(), 0) << "not before Awake";
    }
    EXPECT_EQ(animator->BoundBoneCount(), 1);
    EXPECT_EQ(animator->Bone("Leg"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no bone 'Leg'"));
    animator->SetLayerWeight(SwingLayer, 1.0f);
    animator->Advance(FrameStep);
    // The arm hangs directly from the root here, with no Hips or Spine between, and is still found
    // by name. The missing bones do not keep it from being posed.
    EXPECT_NEAR(RollDegrees(root->GetTransform().Child(0)), ArmAngle, 0.01f);
}

TEST_F(AnimatorTest, SwitchingControllersStartsFromTheRigAsBuilt) {
    rig.animator->SetLayerWeight(SwingLayer, 1.0f);
    rig.animator->Advance(FrameStep);
    ASSERT_NEAR(RollDegrees(*rig.arm), ArmAngle, 0.01f);
    // Even the same controller is a fresh start. The arm is put back without an Advance; taking
    // the rest pose from the bones as they stand would make the raised arm the new rest.
    rig.animator->SetController(rig.animator->Controller());
    EXPECT_NEAR(RollDegrees(*rig.arm), 0.0f, 0.01f);
    EXPECT_EQ(rig.animator->GetLayerWeight(SwingLayer), 0.0f) << "back to the defaults";
}

// AnimatorSystem's count drops as soon as the object is inactive, and returns no step for it: a
// second of walking input leaves the root exactly at the origin.
TEST_F(AnimatorTest, ADisabledAnimatorIsNotStepped) {
    auto* system = world.GetSystem<AnimatorSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Count(), 1u);
    rig.animator->SetFloat("Forward", 1.0f);
    rig.root->SetActive(false);
    EXPECT_EQ(system->Count(), 0u);
    test::StepSeconds(world, 1.0f);
    EXPECT_EQ(rig.root->GetTransform().Position(), glm::vec3(0.0f));
}

} // namespace
} // namespace pombel
