// The advertising half of AdsManager against a scripted ad network.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SaveManager.h"
#include "game/services/AdNetwork.h"
#include "game/services/AdsManager.h"
#include "game/services/RewardedVideoListener.h"
#include "game/services/ScriptedAdProvider.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Stands in for the round's results screen; notes what it saw at each close.
class CloseProbe : public Component, public RewardedVideoListener {
public:
    // The balance is read inside the callback itself, so it shows whether the reward was credited
    // before the listener was told.
    void OnRewardedClose() override {
        ++closes;
        gutosAtClose = GameManager::Gutos(GetWorld());
    }
    int closes = 0;
    // No balance in these tests is negative, so -1 means that no close has been seen yet.
    int gutosAtClose = -1;
};

class AdvertisingTest : public test::GameFixture {
protected:
    // Call this before Launch: the manager starts the network and requests its ads while it is
    // being set up, so the provider has to be installed by then. The reference stays good after
    // the move because only the pointer changes hands.
    ScriptedAdProvider& Network(ScriptedAdDef def = {}) {
        auto made = std::make_unique<ScriptedAdProvider>(GetWorld(), def);
        ScriptedAdProvider& network = *made;
        AdNetwork::Install(GetWorld(), std::move(made));
        return network;
    }
    // The process-wide objects as the first scene holds them.
    AdsManager& Launch() {
        {
            // The inner block closes the build scope before Instance is asked for. By then the
            // manager has started, which is why a test can read the network's calls right after
            // Launch without a step.
            World::BuildScope build(GetWorld());
            SceneObject& state = GetWorld().CreateObject("GameState");
            state.AddComponent<SaveManager>();
            state.AddComponent<GameManager>();
            GetWorld().CreateObject("AdsManager").AddComponent<AdsManager>();
        }
        return *AdsManager::Instance(GetWorld());
    }
    CloseProbe& Results() { return GetWorld().CreateObject("Results").AddComponent<CloseProbe>(); }
    void Frame() { GetWorld().Step(test::FrameStep); }
    float TimeScale() { return GetWorld().time.timeScale; }
    // Each comparison adds 0 or 1, so the result is how often the event was logged, not just
    // whether it was.
    int Count(const std::string& name) {
        int n = 0;
        for (const std::string& e : EventNames())
            n += e == name;
        return n;
    }
};

// The network starts after the app-event start-up, and the three requests
// follow in this order.
TEST_F(AdvertisingTest, StartUpRequestsBannerInterstitialAndRewardedAfterTheAppEvents) {
    // The service is made ready before any manager exists, so the launch event can be logged
    // during the manager's own start-up instead of a frame later.
    GetAnalytics().AppEvents().Initialize([] {});
    GetAnalytics().Update(); // initialised: the launch is logged in the manager's Awake
    ScriptedAdProvider& network = Network({.loadAtOnce = false});
    // The placeholder entry makes the test fail if Initialize is never called, which an empty list
    // could not tell from a start with no events logged.
    std::vector<std::string> eventsWhenTheNetworkStarted{"not started"};
    // The hook runs during the provider call, so it copies the event list as it stood at that very
    // moment and so proves the order of the two start-ups.
    network.onCall = [&](const std::string& call) {
        if (call == "Initialize") eventsWhenTheNetworkStarted = EventNames();
    };
    AdsManager& ads = Launch();
    EXPECT_EQ(eventsWhenTheNetworkStarted, std::vector<std::string>{"fb_app_launch"});
    const std::vector<std::string> expected = {
        "Initialize", "Create banner house-banner",
        "Load 1",     "Create interstitial house-interstitial",
        "Load 2",     "Create rewarded video house-rewarded",
        "Load 3"};
    EXPECT_EQ(network.Calls(), expected);
    EXPECT_EQ(ads.BannerAdUnit(), "house-banner");
    // Ids follow the order of creation, so banner, interstitial and rewarded get 1, 2 and 3,
    // matching the Load calls in the list above.
    EXPECT_EQ(ads.bannerView, 1u);
    EXPECT_EQ(ads.interstitial, 2u);
    EXPECT_EQ(ads.rewarded, 3u);
}

TEST_F(AdvertisingTest, TheBannerIsShownOnceLoadedAndStays) {
    // With loadAtOnce off a load stays pending until the test calls FinishLoad or FailLoad, which
    // separates requested from loaded.
    ScriptedAdProvider& network = Network({.loadAtOnce = false});
    AdsManager& ads = Launch();
    Frame();
    EXPECT_EQ(network.ShownCount(AdFormat::Banner), 0);
    network.FinishLoad(ads.bannerView);
    EXPECT_EQ(network.ShownCount(AdFormat::Banner), 0) << "shown from the main loop, not at once";
    // The first of these frames delivers the load and shows the banner; the others would reveal a
    // second show.
    test::StepFrames(GetWorld(), 60);
    EXPECT_EQ(network.ShownCount(AdFormat::Banner), 1);
    EXPECT_TRUE(network.IsOpen(ads.bannerView));
}

// How a rewarded video ends: closed early, or watched until it earned.
struct RewardedEnding {
    const char* name;
    bool earned;
    // The reward is added to the saved balance: 40 + 25 = 65 when earned, and still 40 when the
    // video is closed early.
    int gutosAfter; // with 40 saved and 25 gained
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RewardedEnding& ending, std::ostream* out) {
    *out << ending.name;
}

const RewardedEnding RewardedEndings[] = {{"ClosedEarly", false, 40},
                                          {"WatchedToTheEnd", true, 65}};

class RewardedVideoClose : public AdvertisingTest,
                           public ::testing::WithParamInterface<RewardedEnding> {};

INSTANTIATE_TEST_SUITE_P(Endings, RewardedVideoClose, ::testing::ValuesIn(RewardedEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RewardedVideoClose, LogsTheViewRestoresTimeRequestsAnotherAndTellsTheResults) {
    ScriptedAdProvider& network = Network();
    AdsManager& ads = Launch();
    CloseProbe& results = Results();
    Frame();
    GetStore().SetInt("Gutos", 40);
    ads.SetGainedAmount(25);
    ASSERT_TRUE(ads.IsRewardedReady());
    // Kept aside because the close puts a new id in ads.rewarded, and the test must go on speaking
    // of the old one.
    const AdId watched = ads.rewarded;

    ads.ShowRewarded();
    // Time stops when the opened event is delivered, so it takes a frame after ShowRewarded.
    Frame();
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(ads.JustWatchedRewardedVideo);
    if (GetParam().earned) {
        network.Earn(watched);
        network.Earn(watched); // a network repeating itself earns nothing more
    }
    // The earned events and the close now wait for the same frame. They are delivered in that
    // order, so the credit comes before the results hear of the close, and the repeated Earn must
    // not make it 90.
    network.Close(watched);
    EXPECT_EQ(TimeScale(), 0.0f) << "nothing happens until the main loop delivers";
    Frame();

    EXPECT_EQ(Count("fb_mobile_content_view"), 1);
    const auto view = LastEvent("fb_mobile_content_view");
    EXPECT_EQ(view["fb_content_id"], "Rewarded");
    EXPECT_EQ(view["fb_content_type"], "Rewarded video");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_NE(ads.rewarded, watched);
    EXPECT_NE(ads.rewarded, NoAd);
    // The replacement is the one live rewarded ad; a count of 2 would mean the watched one was
    // kept.
    EXPECT_EQ(network.LiveCount(AdFormat::Rewarded), 1) << "the old video is let go";
    EXPECT_TRUE(ads.IsRewardedReady());
    EXPECT_EQ(results.closes, 1);
    EXPECT_EQ(results.gutosAtClose, GetParam().gutosAfter) << "credited before the close";
    EXPECT_EQ(GameManager::Gutos(GetWorld()), GetParam().gutosAfter);

    // Further frames give a late credit, or a second view event, the chance to show up.
    test::StepFrames(GetWorld(), 30);
    EXPECT_EQ(GameManager::Gutos(GetWorld()), GetParam().gutosAfter);
    EXPECT_EQ(Count("fb_mobile_content_view"), 1);
}

// Headless runs: loaded at once, watched to the end on the next frame.
TEST_F(AdvertisingTest, AnInstantVideoEarnsOnceAndClosesOnTheNextFrame) {
    Network(ScriptedAdProvider::Instant());
    AdsManager& ads = Launch();
    CloseProbe& results = Results();
    // No frame has run since Launch, so readiness must not depend on an event being delivered
    // first.
    ASSERT_TRUE(ads.IsRewardedReady()) << "loaded at once";
    ads.SetGainedAmount(12);
    ads.ShowRewarded();
    // The first frame delivers only the opening, so time stands still and nothing is closed. The
    // second brings reward and close together, taking the balance from 0 to 12.
    Frame();
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(results.closes, 0);
    Frame();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(results.closes, 1);
    EXPECT_EQ(GameManager::Gutos(GetWorld()), 12);
    test::StepFrames(GetWorld(), 10);
    EXPECT_EQ(GameManager::Gutos(GetWorld()), 12);
}

TEST_F(AdvertisingTest, AnEarnedRewardWithNoGameStateIsAnErrorAndNoCrash) {
    ScriptedAdProvider& network = Network();
    // Only the manager is created here, without the save and game managers that Launch adds, so
    // the reward has nowhere to go.
    GetWorld().CreateObject("AdsManager").AddComponent<AdsManager>();
    AdsManager& ads = *AdsManager::Instance(GetWorld());
    Frame();
    ads.SetGainedAmount(5);
    ads.ShowRewarded();
    network.Earn(ads.rewarded);
    // Starting the capture after Earn loses nothing, since the handler that logs the error runs in
    // the frame below.
    LogCapture log;
    Frame();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no game state to credit"));
    EXPECT_FALSE(GetStore().HasKey("Gutos"));
}

TEST_F(AdvertisingTest, TheFirstInterstitialAfterAVideoIsSkippedAndTheNextShown) {
    ScriptedAdProvider& network = Network();
    AdsManager& ads = Launch();
    Frame();
    ads.ShowRewarded();
    Frame();
    network.Close(ads.rewarded);
    Frame();
    // The flag outlives the video's close and the frame after it; it is the next ShowInter that
    // uses it up.
    ASSERT_TRUE(ads.JustWatchedRewardedVideo);

    // This call is swallowed by the flag but still counts as an opportunity, hence two
    // opportunities and one interstitial shown at the end.
    ads.ShowInter();
    Frame();
    EXPECT_EQ(network.ShownCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(ads.JustWatchedRewardedVideo);
    ads.ShowInter();
    // The show reaches the network within the call itself; only what follows from its events needs
    // a frame.
    EXPECT_EQ(network.ShownCount(AdFormat::Interstitial), 1);
    EXPECT_EQ(ads.InterstitialOpportunities(), 2);
    EXPECT_EQ(ads.InterstitialsShown(), 1);
}

// Every close brings exactly one new interstitial, and time stands still
// only while one is open.
TEST_F(AdvertisingTest, InterstitialsStopTimeWhileOpenAndAreRequestedOnceAfterEachClose) {
    ScriptedAdProvider& network = Network();
    AdsManager& ads = Launch();
    Frame();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // Noted before the show, because the close replaces ads.interstitial with the next
        // request.
        const AdId shown = ads.interstitial;
        ads.ShowInter();
        Frame();
        EXPECT_EQ(TimeScale(), 0.0f);
        // The world keeps stepping at time scale 0, and that is what lets the close below be
        // delivered while time is stopped.
        test::StepFrames(GetWorld(), 5);
        EXPECT_EQ(TimeScale(), 0.0f);
        network.Close(shown);
        Frame();
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_NE(ads.interstitial, shown);
        // One live interstitial after each round means that the closed one was released and
        // exactly one was requested in its place.
        EXPECT_EQ(network.LiveCount(AdFormat::Interstitial), 1);
    }
    int requests = 0;
    for (const std::string& call : network.Calls())
        requests += call.starts_with("Create interstitial");
    EXPECT_EQ(requests, 4); // start-up and one after each of three closes
    EXPECT_EQ(network.ShownCount(AdFormat::Interstitial), 3);
}

// A video that is not there to show changes nothing at all.
struct MissingVideo {
    const char* name;
    bool fails; // else it is still loading
};

void PrintTo(const MissingVideo& missing, std::ostream* out) {
    *out << missing.name;
}

const MissingVideo MissingVideos[] = {{"StillLoading", false}, {"FailedToLoad", true}};

class RewardedVideoMissing : public AdvertisingTest,
                             public ::testing::WithParamInterface<MissingVideo> {};

INSTANTIATE_TEST_SUITE_P(Videos, RewardedVideoMissing, ::testing::ValuesIn(MissingVideos),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RewardedVideoMissing, ShowRewardedChangesNothingAndAFailureIsNotRetried) {
    ScriptedAdProvider& network = Network({.loadAtOnce = false});
    AdsManager& ads = Launch();
    Frame();
    // The failure is an event like the others, so the two steps below let the manager hear of it
    // before the counts are taken.
    if (GetParam().fails) network.FailLoad(ads.rewarded);
    test::StepFrames(GetWorld(), 2);
    // Taken after start-up and any failure have settled, so a single further call to the network
    // changes the size and fails the test.
    const size_t callsBefore = network.Calls().size();
    const std::vector<std::string> eventsBefore = EventNames();

    EXPECT_FALSE(ads.IsRewardedReady());
    ads.ShowRewarded();
    // A long run of frames, so that a retry on a delay would be caught as well as an immediate
    // one.
    test::StepFrames(GetWorld(), 120);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(ads.JustWatchedRewardedVideo);
    EXPECT_EQ(EventNames(), eventsBefore);
    EXPECT_EQ(network.Calls().size(), callsBefore) << "no show, no new load";
    EXPECT_FALSE(ads.IsRewardedReady());
}

// A unit left empty in the settings is not requested; the others are.
TEST_F(AdvertisingTest, AnUnconfiguredUnitIsNotRequested) {
    test::TempFolder config("pombel-ads-config");
    // The user file holds this one key, so the other units keep the values from the game's own
    // settings file loaded with it.
    const auto user = config.Write("settings.json", R"({"ads_interstitial_unit": ""})");
    // Loaded before Launch, because the manager reads its units during start-up and would
    // otherwise request the interstitial.
    Config(GetWorld())
        .settings.Load(Config(GetWorld()).paths.ResourceDir() / "config/settings.json", user);
    ScriptedAdProvider& network = Network();
    LogCapture log;
    AdsManager& ads = Launch();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "setting ads_interstitial_unit"));
    EXPECT_EQ(ads.interstitial, NoAd);
    EXPECT_EQ(network.LiveCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(network.LiveCount(AdFormat::Rewarded), 1);
    Frame();
    // With no ad to show, the call must not stop time: no close would ever come to start it again.
    ads.ShowInter();
    Frame();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(ads.InterstitialsShown(), 0);
}

} // namespace
} // namespace pombel
