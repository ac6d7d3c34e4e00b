/*
 * Checks how the ads manager and the attribution component start their services, and what they
 * leave in the store, the event list and the log. The fixtures supply a world, a store and
 * analytics; a test adds the component, steps the world so that the service can become ready, then
 * reads the outcome. Both components allow one instance per world, and a second one removes
 * itself. One test builds its own world instead, because it needs an event queue that cannot open.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class AnalyticsStartupTest : public test::GameFixture {
protected:
    // Returned as a Ref because the manager may remove itself; the Ref then reads false, which is
    // how the duplicate test sees it go.
    Ref<AdsManager> MakeAds(const char* name = "Ads") {
        return Ref<AdsManager>(GetWorld().CreateObject(name).AddComponent<AdsManager>());
    }
};

TEST_F(AnalyticsStartupTest, LaunchEventCountsTheStoredValuePlusOne) {
    GetStore().SetInt("AppLaunches", 1);
    MakeAds();
    EXPECT_TRUE(EventNames().empty()); // the service becomes ready next frame
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(GetStore().GetInt("AppLaunches"), 2);
    const auto event = LastEvent("fb_app_launch");
    EXPECT_EQ(event["fb_content_id"], "AppLaunch 2");
    EXPECT_EQ(event["fb_description"], "App launched 2 times");
}

// With nothing stored the counter reads as 1 and the launch adds one, so a first launch leaves 2
// in the store, not 1.
TEST_F(AnalyticsStartupTest, AbsentCounterReadsAsOne) {
    MakeAds();
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(GetStore().GetInt("AppLaunches"), 2);
}

TEST_F(AnalyticsStartupTest, SecondInstanceLogsNothingAndRemovesItself) {
    MakeAds();
    GetWorld().Step(test::FrameStep);
    // Added after the first manager has logged its launch, so a second launch event could only
    // come from this one.
    Ref<AdsManager> second = MakeAds("Ads2");
    test::StepFrames(GetWorld(), 3);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"fb_app_launch"});
}

// The service failing to start leaves exactly the one diagnostic line, no
// launch event and no counter change; the game carries on.
TEST(AnalyticsStartupFailure, LeavesOneLogLineAndNoLaunch) {
    test::TempFolder folder;
    World world;
    AnalyticsDef def;
    def.queue.path = folder.Path(); // a folder, not a queue file
    auto& analytics = world.AddSystem<AnalyticsSystem>(std::move(def), nullptr);
    // The capture starts before the manager is added, so a line logged during its start-up is
    // counted as well.
    LogCapture log;
    world.CreateObject("Ads").AddComponent<AdsManager>();
    test::StepFrames(world, 2);
    EXPECT_FALSE(analytics.AppEvents().IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The app-event service failed to initialise."));
    // Both levels are summed, so the one expected warning leaves no room for an error beside it.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(Store(world).HasKey("AppLaunches"));
}

TEST_F(AnalyticsStartupTest, HiddenGameStopsTime) {
    MakeAds();
    GetWorld().Step(test::FrameStep);
    // The argument says whether the game is visible: false stops time, true sets the scale back to
    // 1.
    GetAnalytics().AppEvents().TriggerHideGame(false);
    EXPECT_EQ(GetWorld().time.timeScale, 0.0f);
    GetAnalytics().AppEvents().TriggerHideGame(true);
    EXPECT_EQ(GetWorld().time.timeScale, 1.0f);
}

} // namespace
} // namespace pombel

#include "engine/core/LogCapture.h"
#include "game/services/AttributionStartup.h"

namespace pombel {
namespace {

class AttributionStartupTest : public test::GameFixture {
protected:
    AttributionStartup& Make(const char* name, std::string key, bool conversion) {
        // The fields are filled in while the scope is still open, so the component's start-up can
        // find the key and the other settings in place.
        World::BuildScope build(GetWorld());
        auto& startup = GetWorld().CreateObject(name).AddComponent<AttributionStartup>();
        startup.devKey = std::move(key);
        startup.appId = "pombel.app";
        startup.getConversionData = conversion;
        return startup;
    }
};

TEST_F(AttributionStartupTest, StartsOnceBeforeTheFirstFrameAndLogsCallbacks) {
    Make("Attribution", "KEY12345", true);
    Ref<AttributionStartup> second(Make("Attribution2", "KEY12345", true));
    LogCapture log;
    test::StepFrames(GetWorld(), 2);
    EXPECT_TRUE(GetAnalytics().Attribution().IsStarted());
    EXPECT_FALSE(second);
    // Every install is organic here; the receiver logs what it got.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "didReceiveConversionData"));
    GetAnalytics().Attribution().TriggerAppOpenAttributionFailure("no link");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "onAppOpenAttributionFailure"));
    // The callbacks are logged in full, but no captured line, whatever its level, may contain the
    // key.
    for (const LogEntry& e : log.Entries())
        EXPECT_EQ(e.text.find("KEY12345"), std::string::npos);
}

TEST_F(AttributionStartupTest, WithoutAKeyItStaysOff) {
    Make("Attribution", "", false);
    test::StepFrames(GetWorld(), 2);
    EXPECT_FALSE(GetAnalytics().Attribution().IsStarted());
}

} // namespace
} // namespace pombel
