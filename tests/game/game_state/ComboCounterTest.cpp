/*
 * Checks how slays become a combo count, its display and the stored best, and how a win is counted
 * for an arena. EnemySlain changes the count, text and visibility at once, while the pulse, the
 * bar and the saved best follow in the next update. The tests therefore step the world after a
 * slay before they look at those, sometimes by zero seconds so that the update runs without the
 * window shrinking.
 */
#include "game/game_state/ComboCounter.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/game_state/StatTracker.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

constexpr float BarWidth = 200.0f;

// The overlay's combo display on its own (number, group, window bar) and
// the statistics, built on the fixture's store.
class ComboTest : public test::GameFixture {
protected:
    // Called by each test instead of the constructor, so that saved values such as MaxCombo are in
    // the store before the components wake.
    void Build() {
        World::BuildScope build(GetWorld());
        SceneObject& root = GetWorld().CreateObject("Overlay");
        root.AddComponent<Canvas>();
        RectTransform& canvas = root.AddComponent<RectTransform>();
        RectTransform& display =
            RectTransform::Create(GetWorld(), "Combo", canvas, {.sizeDelta = {300, 120}});
        RectTransform& bar =
            RectTransform::Create(GetWorld(), "Bar", display, {.sizeDelta = {BarWidth, 12}});
        GetWorld().CreateObject("Stats").AddComponent<StatTracker>();
        combo = &display.Object().AddComponent<ComboCounter>();
        // The slay times and waits in the tests are chosen against this window.
        combo->timeToReset = 3.0f;
        combo->comboRectTransform = display;
        combo->comboTimer = bar;
        combo->comboCanvasGroup = display.Object().AddComponent<WidgetGroup>();
        combo->comboTMP = display.Object().AddComponent<Text>(TextDef{.font = test::TestFont()});
    }
    float Scale() const { return combo->comboRectTransform->GetTransform().LocalScale().x; }
    float BarX() const { return combo->comboTimer->AnchoredPosition().x; }

    ComboCounter* combo = nullptr;
};

TEST_F(ComboTest, EachSlayInsideTheWindowAddsOneAndALateOneStartsAgain) {
    Build();
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(combo->comboCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(combo->comboTMP->GetText(), "0");
    // Slays at 0 s, 2 s and 4.5 s (each refills the 3 s window), then 8 s.
    const std::pair<float, int> slays[] = {{0.0f, 1}, {2.0f, 2}, {4.5f, 3}, {8.0f, 1}};
    float now = 0.0f;
    for (const auto& [at, expected] : slays) {
        // The gaps are 0, 2, 2.5 and 3.5 s. The slay at 4.5 s is past the first window but inside
        // the refilled one; the last gap alone exceeds 3 s, so the count begins at 1 again.
        test::StepSeconds(GetWorld(), at - now);
        now = at;
        combo->EnemySlain();
        EXPECT_EQ(combo->comboCount, expected) << at;
        EXPECT_EQ(combo->comboTMP->GetText(), std::to_string(expected)) << at;
        EXPECT_EQ(combo->comboCanvasGroup->Alpha(), 1.0f) << at;
    }
    test::StepSeconds(GetWorld(), 3.2f);
    EXPECT_FALSE(combo->isCounting);
    EXPECT_EQ(combo->comboCount, 0);
    EXPECT_EQ(combo->comboCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(combo->comboTMP->GetText(), "1"); // the last number stays until the next slay
}

TEST_F(ComboTest, ANewBestIsWrittenOnceAndAnEqualOneNever) {
    GetStore().SetInt("MaxCombo", 7);
    int writes = 0;
    // Set after the 7 was stored, so that write is not counted, and before Build, so a write made
    // while waking would be.
    onStoreWrite = [&](std::string_view key) { writes += key == "MaxCombo"; };
    Build();
    GetWorld().Step(test::FrameStep);
    for (int slay = 0; slay < 7; ++slay) {
        combo->EnemySlain();
        GetWorld().Step(test::FrameStep);
    }
    EXPECT_EQ(writes, 0); // 7 equals the best
    combo->EnemySlain();
    EXPECT_EQ(writes, 0); // written by the next update, not by the slay
    // Thirty frames instead of one show that the new best is not written again on each update.
    test::StepFrames(GetWorld(), 30);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(GetStore().GetInt("MaxCombo"), 8);
}

TEST_F(ComboTest, TheFrameTheWindowEndsStillReportsTheCombo) {
    GetStore().SetInt("MaxCombo", 0);
    Build();
    GetWorld().Step(test::FrameStep);
    combo->EnemySlain();
    combo->timeLeft = 0.0f; // the window is over by this update
    // This update has to report the combo of 1 before it clears the count; in the other order the
    // best would stay 0.
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(GetStore().GetInt("MaxCombo"), 1);
    EXPECT_FALSE(combo->isCounting);
}

TEST_F(ComboTest, SlayingMidPulseRestartsItFromRest) {
    Build();
    GetWorld().Step(test::FrameStep);
    combo->EnemySlain();
    test::StepSeconds(GetWorld(), 0.1f); // about the top of the pulse
    EXPECT_GT(Scale(), 1.05f);
    combo->EnemySlain();
    GetWorld().Step(0.0f); // the update restarts the pulse; no time passes
    // A pulse restarted from the current scale would still read above 1.05 here.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    test::StepSeconds(GetWorld(), 0.3f); // up and back, once
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
}

TEST_F(ComboTest, TheBarSlidesOutAsTheWindowRunsDown) {
    Build();
    GetWorld().Step(test::FrameStep);
    combo->EnemySlain();
    GetWorld().Step(0.0f);
    EXPECT_NEAR(BarX(), 0.0f, 1e-3f); // full window: at rest
    test::StepSeconds(GetWorld(), 1.5f);
    // Half the window is gone, so the bar has moved half its width, to -100, with 4 units allowed
    // for frame rounding.
    EXPECT_NEAR(BarX(), -BarWidth / 2.0f, BarWidth * 0.02f);
}

TEST_F(ComboTest, AWinCountsForTheArenaTheRoundWasPlayedIn) {
    GetStore().SetString("SelectedPlayLevel", "Desert");
    GetStore().SetInt("WinsDesert", 2);
    Build();
    GetWorld().Step(test::FrameStep);
    // The key is "Wins" followed by the saved SelectedPlayLevel, so Desert goes from 2 to 3.
    StatTracker::Instance(GetWorld())->PlacedFirst();
    EXPECT_EQ(GetStore().GetInt("WinsDesert"), 3);
    EXPECT_EQ(StatTracker::WinsKey(GetWorld()), "WinsDesert");
}

} // namespace
} // namespace pombel
