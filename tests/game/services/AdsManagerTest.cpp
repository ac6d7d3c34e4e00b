#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class AnalyticsStartupTest : public test::GameFixture {
protected:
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

TEST_F(AnalyticsStartupTest, AbsentCounterReadsAsOne) {
    MakeAds();
    GetWorld().Step(test::FrameStep);
    EXPECT_EQ(GetStore().GetInt("AppLaunches"), 2);
}

TEST_F(AnalyticsStartupTest, SecondInstanceLogsNothingAndRemovesItself) {
    MakeAds();
    GetWorld().Step(test::FrameStep);
    Ref<AdsManager> second = MakeAds("Ads2");
    test::StepFrames(GetWorld(), 3);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"fb_app_launch"});
}

TEST_F(AnalyticsStartupTest, HiddenGameStopsTime) {
    MakeAds();
    GetWorld().Step(test::FrameStep);
    GetAnalytics().AppEvents().TriggerHideGame(false);
    EXPECT_EQ(GetWorld().time.timeScale, 0.0f);
    GetAnalytics().AppEvents().TriggerHideGame(true);
    EXPECT_EQ(GetWorld().time.timeScale, 1.0f);
}

TEST_F(AnalyticsStartupTest, InterstitialAfterRewardedVideoIsSkippedOnce) {
    Ref<AdsManager> ads = MakeAds();
    ads->interstitialLoaded = true;
    AdsManager::JustWatchedRewardedVideo = true;
    ads->ShowInter();
    EXPECT_EQ(ads->InterstitialsShown(), 0);
    ads->ShowInter();
    EXPECT_EQ(ads->InterstitialsShown(), 1);
}

} // namespace
} // namespace pombel
