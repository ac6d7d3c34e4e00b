#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"
#include "game/services/AdFormat.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

class AdProvider;
class AnalyticsSystem;
class World;

// The long-lived outside-services component: app events go out through it,
// and it runs the advertising: a banner at the bottom, an interstitial
// between rounds, a rewarded video that doubles a round's Gutos. The first
// instance survives scene loads; later copies remove themselves before
// doing anything. Ads come from the world's ad network (AdNetwork).
class AdsManager : public Component {
public:
    static constexpr const char* BannerUnitKey = "ads_banner_unit";
    static constexpr const char* InterstitialUnitKey = "ads_interstitial_unit";
    static constexpr const char* RewardedUnitKey = "ads_rewarded_unit";

    // The world's instance, or null.
    static AdsManager* Instance(World& world);

    // Set when a rewarded video opens: the next interstitial opportunity is skipped.
    bool JustWatchedRewardedVideo = false;
    // Gutos the next earned reward grants (SetGainedAmount).
    int gainedCount = 0;
    // The current ad of each kind; NoAd before its request or without a unit.
    AdId bannerView = NoAd;
    AdId interstitial = NoAd;
    AdId rewarded = NoAd;

    // Ad unit ids, from the settings at start-up.
    const std::string& BannerAdUnit() const { return bannerAdUnit; }
    const std::string& InterAdUnit() const { return interAdUnit; }
    const std::string& RewardedAdUnit() const { return rewardedAdUnit; }

    int ExecutionOrder() const override { return ExecutionOrders::AdsManager; }
    void Awake() override;

    // Hands the event to the app-event service as it is.
    void LogFBEvent(const AppEvent& event);
    void LogFBEvent(const std::string& eventType, const EventParameters& parameters = {});

    // The current rewarded video has loaded.
    bool IsRewardedReady() const;
    void SetGainedAmount(int amount) { gainedCount = amount; }
    // The rewarded video opened last credited its reward.
    bool RewardPaid() const { return rewardPaid; }
    // Shows the rewarded video if it has loaded; otherwise nothing happens.
    void ShowRewarded();
    // An interstitial opportunity between rounds: shown when one has loaded,
    // unless a rewarded video opened since the last opportunity.
    void ShowInter();
    int InterstitialOpportunities() const { return interstitialOpportunities; }
    int InterstitialsShown() const { return interstitialsShown; }

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();

    // The ad network's events, on the main loop.
    void HandleOnBannerAdLoaded();
    void HandleOnInterAdLoaded() {}
    void HandleOnInterAdOpened();
    void HandleOnInterAdClosed();
    void HandleRewardedAdLoaded() {}
    void HandleRewardedAdFailedToLoad() {}
    void HandleRewardedAdOpening();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();

    void InitCallback();
    void OnHideGame(bool gameShown);

private:
    AnalyticsSystem* Analytics() const;
    AdProvider& Ads() const;
    void LogLaunch();
    void StartAdvertising();
    // Lets go of the ad of `current` and makes a new one for `unit`; NoAd
    // (with one line in the log) when the unit is not configured.
    AdId Replace(AdId current, AdFormat format, const std::string& unit, const char* key);

    std::string bannerAdUnit;
    std::string interAdUnit;
    std::string rewardedAdUnit;
    int interstitialOpportunities = 0;
    int interstitialsShown = 0;
    bool rewardPaid = false;
};

} // namespace pombel
