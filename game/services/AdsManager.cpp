#include "game/services/AdsManager.h"

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"

namespace pombel {

AdsManager* AdsManager::Instance(World& world) {
    return InstanceOf<AdsManager>(world);
}

AnalyticsSystem* AdsManager::Analytics() const {
    return GetWorld().GetSystem<AnalyticsSystem>();
}

void AdsManager::Awake() {
    if (!Instances(GetWorld()).Claim(*this)) {
        Object().Destroy();
        return;
    }
    if (AnalyticsSystem* analytics = Analytics()) {
        AppEventService& events = analytics->AppEvents();
        if (events.IsInitialized()) {
            events.ActivateApp();
            LogLaunch();
        } else {
            Ref<AdsManager> self(this);
            events.Initialize(
                [self] {
                    if (self) self->InitCallback();
                },
                [self](bool shown) {
                    if (self) self->OnHideGame(shown);
                });
        }
    } else {
        Log::Error("No analytics service in this run; app events are not recorded.");
    }
    GetWorld().Scenes().DontDestroyOnLoad(Object());
}

void AdsManager::InitCallback() {
    AnalyticsSystem* analytics = Analytics();
    if (!analytics || !analytics->AppEvents().IsInitialized()) {
        Log::Warning("The app-event service failed to initialise.");
        return;
    }
    analytics->AppEvents().ActivateApp();
    LogLaunch();
}

// The counter is raised and saved before the event reports it.
void AdsManager::LogLaunch() {
    KeyValueStore& store = Store(GetWorld());
    const int launches = store.AddInt(SavedKeys::AppLaunches, 1, SavedKeys::AppLaunchesDefault);
    LogFBEvent(AnalyticsEvents::AppLaunch(launches));
}

void AdsManager::OnHideGame(bool gameShown) {
    GetWorld().time.timeScale = gameShown ? 1.0f : 0.0f;
}

void AdsManager::LogFBEvent(const AppEvent& event) {
    LogFBEvent(event.name, event.parameters);
}

void AdsManager::LogFBEvent(const std::string& eventType, const EventParameters& parameters) {
    if (AnalyticsSystem* analytics = Analytics())
        analytics->AppEvents().LogAppEvent(eventType, parameters);
}

void AdsManager::ShowInter() {
    ++interstitialOpportunities;
    if (interstitialLoaded && !JustWatchedRewardedVideo) ++interstitialsShown;
    JustWatchedRewardedVideo = false;
}

} // namespace pombel
