#pragma once

#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

class AnalyticsSystem;
class World;

// The long-lived outside-services component: app events go out through it,
// and it answers the game's interstitial opportunities. The first instance
// survives scene loads; later copies remove themselves before doing anything.
class AdsManager : public Component {
public:
    // The world's instance, or null.
    static AdsManager* Instance(World& world);

    // Set when a rewarded video opens: the next interstitial opportunity is skipped.
    bool JustWatchedRewardedVideo = false;

    int ExecutionOrder() const override { return ExecutionOrders::AdsManager; }
    void Awake() override;

    // Hands the event to the app-event service as it is.
    void LogFBEvent(const AppEvent& event);
    void LogFBEvent(const std::string& eventType, const EventParameters& parameters = {});

    // An interstitial opportunity between rounds.
    void ShowInter();
    int InterstitialOpportunities() const { return interstitialOpportunities; }
    // Whether an interstitial is loaded and can be shown; none is until the
    // advertising service is connected.
    bool interstitialLoaded = false;
    int InterstitialsShown() const { return interstitialsShown; }

    void InitCallback();
    void OnHideGame(bool gameShown);

private:
    AnalyticsSystem* Analytics() const;
    void LogLaunch();

    int interstitialOpportunities = 0;
    int interstitialsShown = 0;
};

} // namespace pombel
