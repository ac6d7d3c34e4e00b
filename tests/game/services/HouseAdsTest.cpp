// The game's own ad network: real-time loads, its screens, the player's taps.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SaveManager.h"
#include "game/services/AdNetwork.h"
#include "game/services/AdsManager.h"
#include "game/services/HouseAdProvider.h"
#include "game/services/RewardedVideoListener.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// Searches depth first, so a child's whole subtree is looked through before its next sibling, and
// the first match wins. The root itself is not compared; null means that nothing below it has the
// name.
SceneObject* Descendant(SceneObject& root, std::string_view name) {
    for (Transform* child : root.GetTransform().Children()) {
        if (child->Object().Name() == name) return &child->Object();
        if (SceneObject* deeper = Descendant(child->Object(), name)) return deeper;
    }
    return nullptr;
}

class ClosedCounter : public Component, public RewardedVideoListener {
public:
    void OnRewardedClose() override { ++closes; }
    int closes = 0;
};

class HouseAdsTest : public test::GameFixture {
protected:
    // Install the network before Launch, since the manager requests its ads as it starts. The
    // screen size is fixed here too, because the tests compare rectangles and aim taps in pixels.
    HouseAdProvider& Network(HouseAdSettings settings) {
        auto made = std::make_unique<HouseAdProvider>(GetWorld(), settings);
        HouseAdProvider& network = *made;
        AdNetwork::Install(GetWorld(), std::move(made));
        // The reference screen: one canvas unit is one pixel.
        UiSystem::Of(GetWorld()).SetScreenSize({1080.0f, 1920.0f});
        return network;
    }
    AdsManager& Launch() {
        {
            World::BuildScope build(GetWorld());
            SceneObject& state = GetWorld().CreateObject("GameState");
            state.AddComponent<SaveManager>();
            state.AddComponent<GameManager>();
            GetWorld().CreateObject("AdsManager").AddComponent<AdsManager>();
        }
        return *AdsManager::Instance(GetWorld());
    }
    // Finds inactive parts too, which the interstitial test relies on to get hold of the close
    // button before it appears.
    SceneObject& Part(const HouseAdProvider& network, AdFormat format, std::string_view name) {
        SceneObject* screen = network.Screens().Screen(format);
        EXPECT_NE(screen, nullptr);
        SceneObject* part = screen ? Descendant(*screen, name) : nullptr;
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    std::string Shown(const HouseAdProvider& network, AdFormat format, std::string_view name) {
        return Part(network, format, name).GetComponent<Text>()->GetText();
    }
    // Aims at the middle of the object's rectangle on screen, so the tap takes the player's route
    // through the interface instead of calling a handler. The tests read the outcome straight
    // after it, without a step of their own.
    void Tap(SceneObject& object) {
        test::PointerScript(GetWorld())
            .Tap(1, object.GetComponent<RectTransform>()->ScreenRect().Centre());
    }
    float TimeScale() { return GetWorld().time.timeScale; }
};

// A load takes its real seconds whatever the time scale, then ends as the
// settings say; a failure is reported with a reason.
struct LoadOutcome {
    const char* name;
    bool fails;
};

void PrintTo(const LoadOutcome& outcome, std::ostream* out) {
    *out << outcome.name;
}

const LoadOutcome LoadOutcomes[] = {{"Fills", false}, {"NoFill", true}};

class HouseAdLoad : public HouseAdsTest, public ::testing::WithParamInterface<LoadOutcome> {};

INSTANTIATE_TEST_SUITE_P(Outcomes, HouseAdLoad, ::testing::ValuesIn(LoadOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HouseAdLoad, TakesItsRealSecondsWhileTimeStandsStill) {
    HouseAdProvider& network = Network({.loadSeconds = 1.0f, .failLoads = GetParam().fails});
    std::string heard;
    const AdId ad = network.Create(AdFormat::Rewarded, "house-rewarded");
    network.Load(ad);
    // Subscribing after Load misses nothing, since the outcome is still a second away and arrives
    // during a step.
    network.Subscribe(ad,
                      {.loaded = [&] { heard = "loaded"; },
                       .failedToLoad = [&](const std::string& why) { heard = "failed " + why; }});
    // A load counted in scaled time would never end at this setting, so the test passes only if
    // real seconds are used.
    GetWorld().time.timeScale = 0.0f;
    test::StepSeconds(GetWorld(), 0.9f);
    EXPECT_EQ(heard, "");
    EXPECT_FALSE(network.IsLoaded(ad));
    // 0.9 + 0.15 = 1.05 seconds, just past the one second set above; the earlier check at 0.9
    // shows that the load does not end too soon.
    test::StepSeconds(GetWorld(), 0.15f);
    EXPECT_EQ(heard, GetParam().fails ? "failed no fill" : "loaded");
    EXPECT_EQ(network.IsLoaded(ad), !GetParam().fails);
}

TEST_F(HouseAdsTest, TheBannerIsAStripAlongTheBottomAboveEverythingThatSurvivesLoads) {
    HouseAdProvider& network = Network({.loadSeconds = 0.0f});
    // The scene brings a canvas of its own, which gives the banner something to lie above and
    // something that is replaced when the scene is loaded again.
    GetWorld().Scenes().Register(
        "Next", [](Scene& scene) { scene.CreateObject("Menu Canvas").AddComponent<Canvas>(); });
    GetWorld().Scenes().Load("Next");
    Launch();
    test::StepFrames(GetWorld(), 2);
    ASSERT_TRUE(network.Screens().IsShowing(AdFormat::Banner));
    const RectTransform& strip =
        *network.Screens().Screen(AdFormat::Banner)->GetComponent<RectTransform>();
    const UiRect rect = strip.ScreenRect();
    // Screen y grows upward from the bottom edge, so a minimum of 0 puts the strip at the foot of
    // the screen.
    EXPECT_FLOAT_EQ(rect.min.y, 0.0f);
    EXPECT_FLOAT_EQ(rect.min.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.size.x, 1080.0f);
    EXPECT_FLOAT_EQ(rect.size.y, network.Screens().Data().bannerHeight);
    const Canvas* canvas = strip.GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // The canvas with the higher sort order is drawn on top, so the banner's must exceed the
    // menu's.
    EXPECT_GT(canvas->Def().sortOrder,
              GetWorld().Find("Menu Canvas")->GetComponent<Canvas>()->Def().sortOrder);

    // Loading the scene again replaces the menu canvas but must leave the banner alone. Two
    // canvases afterwards are the new menu's and the one for house ads.
    GetWorld().Scenes().Load("Next");
    test::StepFrames(GetWorld(), 2);
    EXPECT_TRUE(network.Screens().IsShowing(AdFormat::Banner));
    EXPECT_EQ(GetWorld().FindObjectsOfType<Canvas>().size(), 2u) << "one house canvas, no copy";
}

TEST_F(HouseAdsTest, TheInterstitialsCloseButtonComesAfterItsSecondsAndClosesIt) {
    HouseAdProvider& network = Network({.loadSeconds = 0.0f});
    AdsManager& ads = Launch();
    GetWorld().Step(test::FrameStep);
    const AdId shown = ads.interstitial;
    ads.ShowInter();
    GetWorld().Step(test::FrameStep);
    ASSERT_TRUE(network.Screens().IsShowing(AdFormat::Interstitial));
    EXPECT_EQ(TimeScale(), 0.0f);
    // The same object is checked again after the countdown, so the button has to be switched on in
    // place, not created when the time is up.
    SceneObject& close = Part(network, AdFormat::Interstitial, HouseAdScreens::CloseName);
    EXPECT_FALSE(close.ActiveSelf());
    EXPECT_EQ(Shown(network, AdFormat::Interstitial, HouseAdScreens::CountdownName), "3");
    // Taps anywhere land on the ad, never on the game under it.
    EXPECT_EQ(UiSystem::Of(GetWorld()).Raycast({540.0f, 200.0f}).object,
              network.Screens().Screen(AdFormat::Interstitial));

    // About half a second of the three is left, and the countdown rounds up, so it reads 1 and not
    // 0 while the button is still hidden.
    test::StepSeconds(GetWorld(), 2.5f);
    EXPECT_EQ(Shown(network, AdFormat::Interstitial, HouseAdScreens::CountdownName), "1");
    EXPECT_FALSE(close.ActiveSelf());
    // 2.5 + 0.6 = 3.1 seconds, just past the three the countdown began with.
    test::StepSeconds(GetWorld(), 0.6f);
    ASSERT_TRUE(close.ActiveSelf());
    Tap(close);
    EXPECT_FALSE(network.Screens().IsShowing(AdFormat::Interstitial));
    EXPECT_EQ(TimeScale(), 1.0f);
    // The close has already requested a new ad. Even with a load time of 0 that one becomes ready
    // in a step, hence the step before it is checked.
    EXPECT_NE(ads.interstitial, shown);
    GetWorld().Step(test::FrameStep);
    EXPECT_TRUE(network.IsLoaded(ads.interstitial)) << "the next one is ready";
}

// The countdown grants the reward when it runs out; a close before that
// grants nothing.
struct Watch {
    const char* name;
    // Must be at least 1.5, because the test first steps that long to read the countdown and then
    // steps only the remainder.
    float secondsBeforeClosing;
    int gutos; // gained 30
};

void PrintTo(const Watch& watch, std::ostream* out) {
    *out << watch.name;
}

const Watch Watches[] = {{"ClosedAfterTwoSeconds", 2.0f, 0}, {"WatchedToTheEnd", 5.5f, 30}};

class HouseRewardedVideo : public HouseAdsTest, public ::testing::WithParamInterface<Watch> {};

INSTANTIATE_TEST_SUITE_P(Watches, HouseRewardedVideo, ::testing::ValuesIn(Watches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(HouseRewardedVideo, CountsDownOnRealTimeAndGrantsOnlyWhenItRunsOut) {
    HouseAdProvider& network = Network({.loadSeconds = 0.0f});
    AdsManager& ads = Launch();
    ClosedCounter& results = GetWorld().CreateObject("Results").AddComponent<ClosedCounter>();
    GetWorld().Step(test::FrameStep);
    ads.SetGainedAmount(30);
    ads.ShowRewarded();
    GetWorld().Step(test::FrameStep);
    ASSERT_TRUE(network.Screens().IsShowing(AdFormat::Rewarded));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Shown(network, AdFormat::Rewarded, HouseAdScreens::CountdownName), "5");
    // 5 - 1.5 leaves 3.5 seconds, shown rounded up as 4. Time scale is 0 throughout, so the
    // countdown must run on real time.
    test::StepSeconds(GetWorld(), 1.5f);
    EXPECT_EQ(Shown(network, AdFormat::Rewarded, HouseAdScreens::CountdownName), "4");

    // Steps the rest of the watch: 0.5 seconds for the early close and 4.0 for the full one.
    test::StepSeconds(GetWorld(), GetParam().secondsBeforeClosing - 1.5f);
    // The reward is credited when the countdown ends, while the ad is still open; the results have
    // heard of no close at this point.
    EXPECT_EQ(GameManager::Gutos(GetWorld()), GetParam().gutos);
    const HouseAdData& look = network.Screens().Data();
    EXPECT_EQ(Shown(network, AdFormat::Rewarded, HouseAdScreens::LineName),
              GetParam().gutos > 0 ? look.earnedLine : look.watchingLine);
    EXPECT_EQ(results.closes, 0);
    // Unlike the interstitial's, this close button can be used before the countdown ends, which is
    // what makes an early close possible.
    Tap(Part(network, AdFormat::Rewarded, HouseAdScreens::CloseName));
    EXPECT_FALSE(network.Screens().IsShowing(AdFormat::Rewarded));
    EXPECT_EQ(results.closes, 1);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Read again after the close, so a reward granted a second time, or granted for closing early,
    // would show.
    EXPECT_EQ(GameManager::Gutos(GetWorld()), GetParam().gutos);
}

// Both ends of the range count as valid: 0 and 60 are taken as they are, while -1 and 61 fall back
// to 1.0 and are logged.
TEST(HouseAdSettings, LoadSecondsOutOfRangeKeepTheDefaultWithAWarning) {
    struct Case {
        const char* json;
        float seconds;
        bool warned;
    };
    const Case cases[] = {{R"({"ads_load_seconds": 0})", 0.0f, false},
                          {R"({"ads_load_seconds": 60})", 60.0f, false},
                          {R"({"ads_load_seconds": -1})", 1.0f, true},
                          {R"({"ads_load_seconds": 61})", 1.0f, true}};
    for (const Case& c : cases) {
        // Each case gets its own folder and settings, so no value carries over from the case
        // before.
        test::TempFolder folder("pombel-house-ads");
        const auto defaults =
            folder.Write("defaults.json", R"({"ads_load_seconds": 1.0, "ads_fail_loads": false})");
        Settings settings;
        settings.Load(defaults, folder.Write("user.json", c.json));
        // The capture starts after the files are loaded, so the warning has to come from Read,
        // where the range is checked.
        LogCapture log;
        const HouseAdSettings read = HouseAdSettings::Read(settings);
        EXPECT_FLOAT_EQ(read.loadSeconds, c.seconds) << c.json;
        // Compared with a flag instead of just expected, so a valid value that causes a warning
        // fails too.
        EXPECT_EQ(log.ContainsSubstring(LogLevel::Warning, "ads_load_seconds"), c.warned) << c.json;
    }
}

} // namespace
} // namespace pombel
