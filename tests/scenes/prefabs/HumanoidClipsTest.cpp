/*
 * Plays the fighter's clips through a real Animator and checks what they do to the world around
 * them: the distance root motion covers, the swing messages sent, and the path of the weapon hand.
 * Each test sets parameters or a playback position on a freshly made model, steps the world or
 * advances the animator, then reads transforms or a counter. The parameterised cases hold the
 * numbers that each controller is expected to meet. A change to a clip's length or timing
 * therefore has to be matched in those tables.
 */
#include "scenes/prefabs/HumanoidClips.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/scenes/prefabs/PrefabTestSupport.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::FrameStep;

class HumanoidClipsTest : public ::testing::Test {
protected:
    HumanoidClipsTest() { RegisterPrefabs(world); }

    World world;
};

// --- Root motion --------------------------------------------------------------

struct RunCase {
    const char* name;
    float speed;
    float timeScale;
    // The expected result, written out per case: the run speed times playback speed, and 0 when
    // time stands still.
    float metresPerSecond;
};

// Makes gtest print the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const RunCase& run, std::ostream* out) {
    *out << run.name;
}

class RunRootMotion : public HumanoidClipsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunRootMotion, FullForwardCarriesTheBodyAtTheRunSpeedTimesPlaybackSpeed) {
    const RunCase c = GetParam();
    const Ref<SceneObject> model = Prefabs(world).Instantiate(world, PrefabId::FighterModel);
    Animator& animator = *model->GetComponent<Animator>();
    animator.applyRootMotion = true; // no receiver here: the model moves itself
    // Forward is +z, and a turn of -90 degrees about y brings it to -x. That separates movement
    // along the body's facing from movement along a fixed world axis.
    model->GetTransform().SetEulerAngles({0.0f, -90.0f, 0.0f}); // facing -x
    animator.SetFloat("Forward", 1.0f);
    animator.speed = c.speed;
    // Playback speed belongs to the one animator, while the time scale slows the whole world; at 0
    // the body must stay where it is.
    world.time.timeScale = c.timeScale;
    test::StepSeconds(world, 1.0f);
    const glm::vec3 p = model->GetTransform().Position();
    // After one second the distance equals the speed, so x is compared with the metres per second
    // directly; the other two axes must show no sideways or vertical slip.
    EXPECT_NEAR(p.x, -c.metresPerSecond, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunRootMotion,
                         ::testing::Values(RunCase{"PlainSpeed", 1.0f, 1.0f, HumanoidRunSpeed},
                                           RunCase{"FasterPlayback", 1.2f, 1.0f,
                                                   HumanoidRunSpeed * 1.2f},
                                           RunCase{"TimeStopped", 1.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanoidClipsTest, StandingAndStunnedFightersDoNotDrift) {
    const Ref<SceneObject> model = Prefabs(world).Instantiate(world, PrefabId::FighterModel);
    Animator& animator = *model->GetComponent<Animator>();
    animator.applyRootMotion = true;
    test::StepSeconds(world, 1.0f);
    animator.SetBool("Stunned", true);
    test::StepSeconds(world, 1.0f);
    // Confirms that the stun was really entered; otherwise the second half would only test
    // standing again.
    EXPECT_EQ(animator.CurrentStateName(0), "Stunned");
    // Exact equality is meant: neither pose may add even a tiny offset, as it would build up over
    // time.
    EXPECT_EQ(model->GetTransform().Position(), glm::vec3(0.0f));
}

// --- The swing event ------------------------------------------------------------

class SwingCounter : public Component {
public:
    // Counts through the same message route that a game component would use, so it must sit on the
    // animator's own object to hear it.
    SwingCounter() {
        HandleMessage("Swing", [this](const std::any&) { ++swings; });
    }
    int swings = 0;
};

struct SwingCase {
    const char* controller;
    int perLoop;
    // Must match the length of the controller's attack loop, since the test works out its stepping
    // times from it.
    float loopSeconds;
};

void PrintTo(const SwingCase& swing, std::ostream* out) {
    *out << swing.controller;
}

class SwingSound : public HumanoidClipsTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingSound, FiresOncePerSwingWhileTheLayerIsUpAndAcrossALargeStep) {
    const SwingCase c = GetParam();
    const Ref<SceneObject> model = Prefabs(world).Instantiate(world, PrefabId::FighterModel);
    Animator& animator = *model->GetComponent<Animator>();
    animator.SetController(Controllers(world).Get(c.controller));
    auto& counter = model->AddComponent<SwingCounter>();

    // Two full loops pass with the swing layer at no weight. The clip's events must stay silent
    // while nothing of it is visible.
    test::StepSeconds(world, c.loopSeconds * 2.0f);
    EXPECT_EQ(counter.swings, 0) << "the swing layer is down";

    test::StartSwinging(animator);
    // Ends one frame short of the third loop's end, so that no swing of a fourth can slip in.
    // Three loops of 0.9 s with two swings each make 6.
    test::StepSeconds(world, c.loopSeconds * 3.0f - FrameStep);
    EXPECT_EQ(counter.swings, 3 * c.perLoop);

    counter.swings = 0;
    // Starts at 0.95 of the loop and advances by 0.2 of it, ending at 0.15 of the next. The one
    // event in that span must be neither lost at the wrap nor sent twice.
    test::StartSwinging(animator, 0.95f);
    animator.Advance(c.loopSeconds * 0.2f); // one long frame over the loop's end
    EXPECT_EQ(counter.swings, 1);
}

INSTANTIATE_TEST_SUITE_P(Controllers, SwingSound,
                         ::testing::Values(SwingCase{ControllerName::Fighter1H, 1, 0.7f},
                                           SwingCase{ControllerName::FighterDualWield, 2, 0.9f}),
                         [](const auto& info) { return std::string(info.param.controller); });

// --- The arc of the attack ------------------------------------------------------

struct ArcCase {
    const char* controller;
    const char* hand;
    float strikeStart; // normalised time the hand's strike begins
    float loopPart;    // the share of the loop one strike spans
    float side;        // +1: the strike runs from the fighter's right to its left
};

// "Fighter1H_RightHand": the controller and the hand that strikes.
std::string CaseName(const ArcCase& c) {
    // Serves both as the test's name and as its printed value, so the hand has to be in it: the
    // dual-wield controller appears twice.
    return std::string(c.controller) + "_" + c.hand;
}

void PrintTo(const ArcCase& arc, std::ostream* out) {
    *out << CaseName(arc);
}

class AttackArc : public HumanoidClipsTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(AttackArc, SweepsTheWeaponHandThroughAnArcInFrontOfTheFighter) {
    const ArcCase c = GetParam();
    // Compared as a string_view so that the text decides, not the address of the literal. The flag
    // is true only for the dual-wield controller.
    const test::TestFighter fighter = test::MakeFighter(
        world, PrefabId::Sword, std::string_view(c.controller) == ControllerName::FighterDualWield);
    Transform* hand = test::FindDescendant(*fighter.model, c.hand);
    ASSERT_NE(hand, nullptr);
    // Maps progress through one strike, 0 to 1, onto the loop's normalised time and poses the
    // fighter there. Halfway through a strike that starts at 0.5 this is 0.5 plus half of
    // loopPart. It gives the hand's position and a point 0.9 along the hand's z axis, standing in
    // for the blade's tip, both in the fighter's own space.
    const auto sample = [&](float progress) {
        test::StartSwinging(*fighter.animator, c.strikeStart + c.loopPart * progress);
        // A step of no length applies the pose without moving on from the chosen moment.
        fighter.animator->Advance(0.0f);
        return std::pair{test::InFighterSpace(fighter, hand->Position()),
                         test::InFighterSpace(fighter, hand->TransformPoint({0, 0, 0.9f}))};
    };
    const auto [midHand, midTip] = sample(0.5f);
    EXPECT_GT(midHand.z, 0.3f) << "mid-swing the hand is out in front";
    EXPECT_GT(midTip.z, 1.0f) << "and the blade reaches ahead";
    EXPECT_GT(midTip.y, 0.5f);
    EXPECT_LT(midTip.y, 1.4f) << "at the height of what stands in front";
    // The bound lies just above 0.75 because repeated adding of 0.05 may land slightly over it;
    // the eleventh sample would otherwise be lost.
    for (float progress = 0.25f; progress <= 0.76f; progress += 0.05f) {
        const auto [handAt, tipAt] = sample(progress);
        EXPECT_GT(handAt.z, 0.0f) << "the middle of the strike is never behind, progress "
                                  << progress;
        EXPECT_GT(tipAt.z, 0.4f) << "progress " << progress;
    }
    // Across the front: from one side to the other.
    const float start = sample(0.1f).second.x;
    const float end = sample(0.9f).second.x;
    // Multiplying by the side lets one pair of checks serve both hands: a left-hand strike that
    // starts at x = -0.5 becomes 0.5 and passes, and its end is mirrored likewise.
    EXPECT_GT(start * c.side, 0.3f);
    EXPECT_LT(end * c.side, -0.3f);
}

// The dual-wield loop holds a strike for each hand, with the left one starting at the half; hence
// its 0.5 and the reversed side.
INSTANTIATE_TEST_SUITE_P(Hands, AttackArc,
                         ::testing::Values(ArcCase{ControllerName::Fighter1H, "RightHand", 0.0f,
                                                   AttackStrikeEnd, 1.0f},
                                           ArcCase{ControllerName::FighterDualWield, "RightHand",
                                                   0.0f, AttackStrikeEnd, 1.0f},
                                           ArcCase{ControllerName::FighterDualWield, "LeftHand",
                                                   0.5f, AttackStrikeEnd, -1.0f}),
                         [](const auto& info) { return CaseName(info.param); });

} // namespace
} // namespace pombel
