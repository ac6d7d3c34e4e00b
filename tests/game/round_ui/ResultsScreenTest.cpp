// How the results screen plays: the banner, the order and timing of its
// steps, the double-Gutos offer and the video.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/services/AdFormat.h"
#include "tests/game/round_ui/ResultsFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class ResultsScreenTest : public test::ResultsFixture {};

struct BannerCase {
    const char* name;
    int place;
    const char* text;
    bool blueBackground;
    const char* cue;
};

void PrintTo(const BannerCase& c, std::ostream* out) {
    *out << c.name;
}

class Banner : public test::ResultsFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, AnnouncesTheResultShakesItsConfettiThenGivesWayToThePanel) {
    const BannerCase& c = GetParam();
    Launch();
    std::vector<glm::vec2> rest;
    for (const Ref<RectTransform>& piece : W().resultShakingRectTransforms)
        rest.push_back(piece->AnchoredPosition());
    ASSERT_FALSE(rest.empty());
    EndRound(c.place, 20);
    EXPECT_EQ(W().resultTMP->GetText(), c.text);
    EXPECT_EQ(W().resultShadowTMP->GetText(), c.text);
    EXPECT_EQ(W().resultTMP->MaterialOverride(),
              c.blueBackground ? W().winMaterial : W().loseMaterial);
    const glm::vec4 background = c.blueBackground ? W().blueColor : W().yellowColor;
    const glm::vec4 sides = c.blueBackground ? W().yellowColor : W().blueColor;
    EXPECT_EQ(W().resultBackgroundImage->Color(), background);
    for (const Ref<Image>& side : W().resultSideImages)
        EXPECT_EQ(side->Color(), sides);
    EXPECT_EQ(Played(c.cue), 1);

    Seconds(1.0f);
    EXPECT_TRUE(W().resultShakingRectTransforms[0]->Object().ActiveSelf());
    Seconds(1.1f); // the shake has ended where it began
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_FALSE(W().resultShakingRectTransforms[i]->Object().ActiveSelf());
        EXPECT_EQ(W().resultShakingRectTransforms[i]->AnchoredPosition(), rest[i]);
    }
    EXPECT_FLOAT_EQ(W().resultTMP->GetTransform().LocalScale().x, 1.0f); // pulsed and back
    EXPECT_TRUE(W().resultGameobject->ActiveSelf());
    EXPECT_FALSE(W().endPanelGameobject->ActiveSelf());
    Seconds(0.65f);
    EXPECT_FALSE(W().resultGameobject->ActiveSelf());
    EXPECT_TRUE(W().endPanelGameobject->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Results, Banner,
    ::testing::Values(BannerCase{"FirstPlaceWins", 0, "YOU WON", true, "GameWon"},
                      BannerCase{"ThirdPlaceIsEliminated", 2, "ELIMINATED", false, "GameLost"}),
    [](const auto& info) { return std::string(info.param.name); });

// A first place without a level-up, a video ready: banner 0-2.7 s, the
// panel slides 2.7-3.3 s, counters 3.3-3.8 s, the bar 3.8-4.3 s, the offer
// fades in 6.3-6.8 s and the continue button 8.8-9.3 s. Each step begins
// where the last one ended.
TEST_F(ResultsScreenTest, StepsFollowTheirTimeline) {
    Launch();
    EndRound(0, 60); // 110 experience of the 180 that level 2 needs
    struct Milestone {
        const char* what;
        std::function<bool()> reached;
        float seconds;
    };
    const Milestone milestones[] = {
        {"panel up", [&] { return W().endPanelRectTransform->AnchoredPosition().y == 0.0f; }, 3.3f},
        {"Gutos counted", [&] { return W().rewardGutosTMP->GetText() == "60"; }, 3.8f},
        {"bar filled", [&] { return W().endCanvasGroup->Interactable(); }, 4.3f},
        {"offer shown", [&] { return OfferShown(); }, 6.8f},
        {"continue ready", [&] { return ContinueReady(); }, 9.3f},
    };
    int frame = 0;
    for (const Milestone& m : milestones) {
        while (!m.reached() && frame < 1200) {
            Frame();
            ++frame;
        }
        EXPECT_NEAR(frame * test::FrameStep, m.seconds, 0.05f) << m.what;
    }
    EXPECT_EQ(W().experienceTMP->GetText(), "110/180");
    EXPECT_EQ(Played("SliderSound"), 1);
    EXPECT_EQ(Played("LevelUp"), 0);
}

TEST_F(ResultsScreenTest, NoGutosMeansNoOfferEvenWithAVideoReady) {
    Launch();
    EndRound(1, 0);
    ASSERT_TRUE(StepUntil([&] { return ContinueReady(); }));
    EXPECT_FALSE(W().videoButtonGameobject->ActiveSelf());
    EXPECT_EQ(W().doubleGutosCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(W().rewardExperienceTMP->GetText(), "75");
}

TEST_F(ResultsScreenTest, AWatchedVideoDoublesTheGutosShownAndCredited) {
    Launch();
    const int gutos = Saved(SavedKeys::Gutos);
    EndRound(1, 60);
    ASSERT_TRUE(StepUntil([&] { return OfferShown(); }));
    EXPECT_EQ(W().videoBonusGutosTMP->GetText(), "60");
    Tap(Video());
    EXPECT_FALSE(W().videoButtonGameobject->ActiveSelf());
    Seconds(0.7f); // the video plays through and closes; the count runs
    EXPECT_EQ(W().rewardGutosTMP->GetText(), "120");
    EXPECT_EQ(Saved(SavedKeys::Gutos), gutos + 120);
    EXPECT_EQ(GetWorld().time.timeScale, 1.0f);
}

// Closed before the reward: the advertising credits nothing, and the
// results add nothing of their own.
TEST_F(ResultsScreenTest, AVideoClosedEarlyGrantsNothing) {
    Launch({}, {.loadAtOnce = true});
    const int gutos = Saved(SavedKeys::Gutos);
    EndRound(1, 60);
    ASSERT_TRUE(StepUntil([&] { return OfferShown(); }));
    Tap(Video());
    const AdId video = network->Latest(AdFormat::Rewarded);
    ASSERT_TRUE(network->IsOpen(video));
    network->Close(video);
    Seconds(0.7f);
    EXPECT_EQ(Saved(SavedKeys::Gutos), gutos + 60);
    EXPECT_EQ(W().rewardGutosTMP->GetText(), "60"); // nothing more is shown either
    ASSERT_TRUE(StepUntil([&] { return ContinueReady(); }));
    EXPECT_EQ(Saved(SavedKeys::Gutos), gutos + 60);
}

// A scene that left out the results' widgets: one error naming the first
// one missing, and the round still ends.
TEST(ResultsWithoutWidgets, AreReportedAndTheRoundStillEnds) {
    World world(7);
    LogCapture log;
    SceneObject& root = world.CreateObject("Overlay");
    root.AddComponent<RectTransform>();
    InGameUIManager& overlay = root.AddComponent<InGameUIManager>();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error,
                                      "the results widget endCanvasGameobject is missing"));
    overlay.GameEnd();
    test::StepFrames(world, 10);
    EXPECT_TRUE(overlay.RoundEnded());
}

} // namespace
} // namespace pombel
