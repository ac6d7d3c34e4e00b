// Pressing play: the network check, the loading screen's matchmaking show
// and its cancelling.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/uirender/UiBridges.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/GameManager.h"
#include "game/menus/MainMenuView.h"
#include "game/menus/MatchmakingShow.h"
#include "game/services/AdsManager.h"
#include "tests/scenes/menu/MenuFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// The helpers read the widgets of the loading screen rather than the state of the show, so the
// tests check what is displayed. Time is taken from the world's unscaled clock, which moves only
// as the fixture steps frames.
class PlayFlowTest : public test::MenuFixture {
protected:
    bool Counting() {
        const LoadingWidgets& loading = Ui().loading;
        return loading.countTMP && loading.countTMP->Object().ActiveSelf();
    }
    // Parses the part before the slash, so "3/6" gives 3; a text without a slash is parsed whole.
    // The count's widget has to exist, and std::stoi throws on text that starts with no number, so
    // call it once Counting() holds.
    int ShownCount() {
        const std::string text = Ui().loading.countTMP->GetText();
        return std::stoi(text.substr(0, text.find('/')));
    }
    bool RoundLoaded() { return GetWorld().Scenes().Find("Main") != nullptr; }
    // The show as the player sees it, from the cancel button's landing.
    struct Show {
        float waitSeconds = 0.0f; // until the count appears
        int start = 0;
    };
    // Steps through the two phases in order: first until the loading screen takes input, then
    // until the count shows. Only the second phase goes into waitSeconds. It uses EXPECT, not
    // ASSERT, because gtest's ASSERT macros need a function that returns void.
    Show WatchUntilCounting() {
        Show show;
        EXPECT_TRUE(StepUntil([&] { return Ui().loading.IsInteractable(); }, 3.0f));
        const double landed = GetWorld().time.unscaledTime;
        EXPECT_TRUE(StepUntil([&] { return Counting(); }, 5.0f));
        show.waitSeconds = static_cast<float>(GetWorld().time.unscaledTime - landed);
        show.start = ShownCount();
        return show;
    }
};

// A tap on PLAY, through the window as a player makes it, starts the flow.
TEST_F(PlayFlowTest, TappingPlayOpensTheLoadingScreen) {
    InstallUiBridges(GetWorld(), false);
    Settle();
    const MainMenuDef def;
    // The menu is laid out 1080 units wide, so this turns its units into window pixels: a
    // framebuffer 540 wide gives 0.5.
    const float scale = static_cast<float>(window.FramebufferSize().x) / 1080.0f;
    // Aims at the middle of the button: half the window's width across, and the row's bottom edge
    // plus half the button's height up.
    const glm::vec2 face{window.FramebufferSize().x * 0.5f,
                         (def.rowBottom + def.playButton.size.y * 0.5f) * scale};
    window.PressPointer(1, face);
    // A frame runs between press and release, so that the tap spans two frames as a real one
    // would.
    Step();
    window.ReleasePointer(1, face);
    Step();
    EXPECT_TRUE(Ui().loading.IsShown());
    EXPECT_FALSE(Ui().menu.IsInteractable());
}

TEST_F(PlayFlowTest, WithoutANetworkThePromptOpensOverTheUnchangedMenu) {
    Settle();
    // The network goes only after the menu has settled, so the press on play is what meets the
    // missing connection.
    window.SetReachability(NetworkReachability::NotReachable);
    UIManager& ui = Ui();
    ui.PressPlay();
    // Two seconds let the prompt finish opening, and would also show a loading screen that had
    // wrongly started.
    StepSeconds(2.0f);
    EXPECT_TRUE(ui.internet.IsShown());
    EXPECT_TRUE(ui.internet.IsInteractable());
    EXPECT_FALSE(ui.loading.IsShown());
    EXPECT_TRUE(ui.menu.IsShown());
    EXPECT_TRUE(ui.menu.IsInteractable());
    // With the prompt on top, the back key has to close the prompt alone and leave the menu usable
    // beneath it.
    BackKey();
    ASSERT_TRUE(StepUntil([&] { return !ui.internet.IsShown(); }));
    EXPECT_TRUE(ui.menu.IsInteractable());
}

TEST_F(PlayFlowTest, BackKeyWhileTheCancelButtonSlidesInDoesNothingAfterwardsItCancels) {
    Settle();
    UIManager& ui = Ui();
    ui.PressPlay();
    // At 0.6 s the screen is up but its cancel button is still on its way, so this first back key
    // must be swallowed, not kept for later. The search text found further down proves that the
    // show went on.
    StepSeconds(0.6f);
    EXPECT_TRUE(ui.loading.IsShown());
    BackKey();
    ASSERT_TRUE(StepUntil([&] { return ui.loading.IsInteractable(); }, 2.0f));
    EXPECT_EQ(ui.loading.textTMP->GetText(), MatchmakingShow::SearchingText);
    BackKey();
    // No extra frames are stepped here: the cancel has to stop input, text and tween within the
    // one frame that BackKey runs.
    EXPECT_FALSE(ui.loading.IsInteractable());
    EXPECT_FALSE(ui.loading.textGameobject->ActiveSelf());
    EXPECT_FALSE(Tweens(GetWorld()).IsRunning(MatchmakingShow::TweenId));
    ASSERT_TRUE(StepUntil([&] { return !ui.loading.IsShown(); }, 2.0f));
    ASSERT_TRUE(StepUntil([&] { return ui.menu.IsInteractable(); }, 2.0f));
    // As long as the longest show, 4 s of waiting and 4 s of counting, so a show that had survived
    // the cancel would have loaded its round by now.
    StepSeconds(8.0f);
    EXPECT_FALSE(RoundLoaded());
}

class MatchmakingTiming : public PlayFlowTest, public ::testing::WithParamInterface<uint64_t> {};

// 2 to 4 s of waiting and 4 s of counting; the count never leaves s..6 and
// reads 6 only once it is done.
TEST_P(MatchmakingTiming, TakesSixToEightSecondsAndCountsFromItsStartToSix) {
    Settle();
    // Seeded after Settle, so that random draws made during the entrance can't shift the values
    // that the show gets from this seed.
    GetWorld().random.Seed(GetParam());
    Ui().PressPlay();
    const Show show = WatchUntilCounting();
    EXPECT_GE(show.start, MatchmakingShow::StartCountMin);
    EXPECT_LE(show.start, MatchmakingShow::StartCountMax);
    EXPECT_EQ(Ui().loading.textTMP->GetText(), MatchmakingShow::CountingText);
    const double countStart = GetWorld().time.unscaledTime;
    int last = show.start;
    // Six seconds leave room over the 4 s count. The predicate doubles as a probe: it checks the
    // count before every frame and ends the loop only when the round is loaded.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Asked first, because once the round has loaded the menu's widgets are no longer what
            // to look at.
            if (RoundLoaded()) return true;
            if (!Counting()) return false;
            const int n = ShownCount();
            EXPECT_GE(n, show.start);
            EXPECT_LE(n, MatchmakingShow::Players);
            // The count may stand still from frame to frame but must not go back.
            EXPECT_GE(n, last);
            last = n;
            // The full count may show only when the tween has ended; a 6 with the tween still
            // running would mean that it was reached early.
            if (n == MatchmakingShow::Players) {
                EXPECT_FALSE(Tweens(GetWorld()).IsRunning(MatchmakingShow::TweenId));
            }
            return false;
        },
        6.0f));
    EXPECT_EQ(last, MatchmakingShow::Players);
    // Joins the two measured phases: a wait of 3 s and a count of 4 s make 7 s, inside the bounds
    // below.
    const double total = show.waitSeconds + (GetWorld().time.unscaledTime - countStart);
    // The round's scene takes effect two frames after the count ends.
    EXPECT_GE(total, 6.0);
    // Three frames of slack leave one to spare over the two that the scene change takes.
    EXPECT_LE(total, 8.0 + 3.0 * test::FrameStep);
}

// Seeds 6, 11, 15, 17, 18, 27, 30, 31 and 56 draw easings that reach 6 early or overshoot.
INSTANTIATE_TEST_SUITE_P(Seeds, MatchmakingTiming,
                         ::testing::Values(1u, 2u, 3u, 5u, 6u, 8u, 11u, 15u, 17u, 18u, 27u, 30u,
                                           31u, 56u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Between two rounds the menu's copy of the game-state objects asks for the
// interstitial; the round loaded next brings no copy to ask a second time.
TEST_F(PlayFlowTest, TheRoundLoadedFromTheMenuAsksForNoInterstitial) {
    Settle();
    GameManager& game = *GameManager::Instance(GetWorld());
    game.GameStart(); // a round was played in this launch
    game.GameEnd();
    GetStore().SetInt(SavedKeys::GamesCount, 3);
    const AdsManager& ads = *AdsManager::Instance(GetWorld());
    const int before = ads.InterstitialOpportunities();
    Ui().PressPlay();
    ASSERT_TRUE(StepUntil([&] { return RoundLoaded(); }, 10.0f));
    StepSeconds(0.5f);
    EXPECT_EQ(ads.InterstitialOpportunities(), before);
}

TEST_F(PlayFlowTest, CancellingTheCountAndPlayingAgainDrawsANewShow) {
    Settle();
    UIManager& ui = Ui();
    ui.PressPlay();
    const Show first = WatchUntilCounting();
    // One second into the 4 s count, so the cancel hits a tween that is partway through.
    StepSeconds(1.0f);
    ui.CancelPlay();
    EXPECT_FALSE(Counting());
    ASSERT_TRUE(StepUntil([&] { return ui.menu.IsInteractable(); }, 3.0f));
    StepSeconds(5.0f); // what was cancelled never comes back
    EXPECT_FALSE(RoundLoaded());
    EXPECT_FALSE(ui.loading.IsShown());

    ui.PressPlay();
    // Checked before any frame runs: the number from the cancelled show must not flash up on the
    // new one.
    EXPECT_FALSE(Counting());
    const Show second = WatchUntilCounting();
    // A difference in either value is enough, since the starting count is one of a few whole
    // numbers and may well repeat by chance.
    EXPECT_TRUE(second.waitSeconds != first.waitSeconds || second.start != first.start);
    ASSERT_TRUE(StepUntil([&] { return RoundLoaded(); }, 6.0f));
}

} // namespace
} // namespace pombel
