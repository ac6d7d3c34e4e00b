/*
 * Connects the game to its app-event service and its ad network. Awake claims the single instance,
 * reports the launch once the event service is up, then requests one ad of each kind. Each request
 * replaces the old ad object, loads the new one and subscribes handlers that lead back into this
 * component. Full-screen ads stop game time when they open; closing one restarts time and requests
 * its successor. For a rewarded video the caller sets the amount first, then shows it; the reward
 * event credits the wallet and the close event tells the listeners.
 */
#include "game/services/AdsManager.h"

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/services/AdNetwork.h"
#include "game/services/RewardedCoinsReceiver.h"
#include "game/services/RewardedVideoListener.h"

namespace pombel {

AdsManager* AdsManager::Instance(World& world) {
    return InstanceOf<AdsManager>(world);
}

// Null in a run without the analytics system, so callers test the result before using it.
AnalyticsSystem* AdsManager::Analytics() const {
    return GetWorld().GetSystem<AnalyticsSystem>();
}

void AdsManager::Awake() {
    // A later copy leaves before it can count a second launch or request a second set of ads.
    if (!Instances(GetWorld()).Claim(*this)) {
        Object().Destroy();
        return;
    }
    if (AnalyticsSystem* analytics = Analytics()) {
        AppEventService& events = analytics->AppEvents();
        // The launch is logged here when the service is already up, otherwise from InitCallback,
        // so one start takes just one of the two paths.
        if (events.IsInitialized()) {
            events.ActivateApp();
            LogLaunch();
        } else {
            // The callbacks may run after this component is gone, so they capture a handle they
            // can test instead of a bare pointer.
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
    StartAdvertising();
    GetWorld().Scenes().DontDestroyOnLoad(Object());
}

void AdsManager::InitCallback() {
    AnalyticsSystem* analytics = Analytics();
    // Being called back does not prove success, so the state is checked again before anything is
    // logged.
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

// Hiding the game freezes its time at 0; showing it sets the scale to 1, not to a remembered
// value.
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

AdProvider& AdsManager::Ads() const {
    // Looked up on each call and not cached, because installing another provider destroys the one
    // a stored reference would point to.
    return AdNetwork::Of(GetWorld()).Provider();
}

void AdsManager::StartAdvertising() {
    // The units must be read before the requests below, since an empty unit makes Replace return
    // NoAd.
    const Settings& settings = Config(GetWorld()).settings;
    bannerAdUnit = settings.GetString(BannerUnitKey);
    interAdUnit = settings.GetString(InterstitialUnitKey);
    rewardedAdUnit = settings.GetString(RewardedUnitKey);
    // The game needs nothing of the network's start: requests may go first.
    Ads().Initialize([] {});
    RequestBanner();
    RequestInterstitial();
    RequestRewarded();
}

AdId AdsManager::Replace(AdId current, AdFormat format, const std::string& unit, const char* key) {
    AdProvider& ads = Ads();
    // Released before the new ad exists, so events still queued for the old one cannot reach
    // handlers that now work on its successor.
    if (current != NoAd) ads.Release(current);
    if (unit.empty()) {
        Log::Info("No ad unit for the {} (setting {}); none is requested.", AdFormatName(format),
                  key);
        // The caller stores this NoAd and stops before Load, which leaves that kind of ad switched
        // off.
        return NoAd;
    }
    return ads.Create(format, unit);
}

// Handlers hold the component weakly: the network may outlive it.
void AdsManager::RequestBanner() {
    bannerView = Replace(bannerView, AdFormat::Banner, bannerAdUnit, BannerUnitKey);
    if (bannerView == NoAd) return;
    Ads().Load(bannerView);
    Ref<AdsManager> self(this);
    Ads().Subscribe(bannerView, {.loaded = [self] {
                        if (self) self->HandleOnBannerAdLoaded();
                    }});
}

void AdsManager::RequestInterstitial() {
    interstitial = Replace(interstitial, AdFormat::Interstitial, interAdUnit, InterstitialUnitKey);
    if (interstitial == NoAd) return;
    Ads().Load(interstitial);
    Ref<AdsManager> self(this);
    Ads().Subscribe(interstitial, {.loaded =
                                       [self] {
                                           if (self) self->HandleOnInterAdLoaded();
                                       },
                                   .opened =
                                       [self] {
                                           if (self) self->HandleOnInterAdOpened();
                                       },
                                   .closed =
                                       [self] {
                                           if (self) self->HandleOnInterAdClosed();
                                       }});
}

void AdsManager::RequestRewarded() {
    rewarded = Replace(rewarded, AdFormat::Rewarded, rewardedAdUnit, RewardedUnitKey);
    if (rewarded == NoAd) return;
    Ads().Load(rewarded);
    Ref<AdsManager> self(this);
    Ads().Subscribe(rewarded, {.loaded =
                                   [self] {
                                       if (self) self->HandleRewardedAdLoaded();
                                   },
                               .failedToLoad =
                                   [self](const std::string&) {
                                       if (self) self->HandleRewardedAdFailedToLoad();
                                   },
                               .opened =
                                   [self] {
                                       if (self) self->HandleRewardedAdOpening();
                                   },
                               .earnedReward =
                                   [self] {
                                       if (self) self->HandleUserEarnedReward();
                                   },
                               .closed =
                                   [self] {
                                       if (self) self->HandleRewardedAdClosed();
                                   }});
}

// The banner needs no call from the game: each one is shown as soon as its load is reported.
void AdsManager::HandleOnBannerAdLoaded() {
    Ads().Show(bannerView);
}

void AdsManager::HandleOnInterAdOpened() {
    GetWorld().time.timeScale = 0.0f;
}

void AdsManager::HandleOnInterAdClosed() {
    GetWorld().time.timeScale = 1.0f;
    // Requested at once, so the next ad has the coming round to load in.
    RequestInterstitial();
}

void AdsManager::HandleRewardedAdOpening() {
    GetWorld().time.timeScale = 0.0f;
    // Set on opening, not on the reward, so a video closed early also spares the player the next
    // interstitial.
    JustWatchedRewardedVideo = true;
    // Cleared per video, so RewardPaid speaks of this one and not of an earlier success.
    rewardPaid = false;
}

void AdsManager::HandleUserEarnedReward() {
    RewardedCoinsReceiver* wallet = GetWorld().FindObjectOfType<RewardedCoinsReceiver>();
    if (!wallet) {
        Log::Error("A rewarded video earned {} Gutos with no game state to credit; nothing was "
                   "added.",
                   gainedCount);
        // Leaves rewardPaid false, so the listeners can tell that nothing was credited.
        return;
    }
    // The amount is not reset after paying, so a caller must set it before each video or the
    // previous amount is granted again.
    wallet->ReceiveRewardedCoins(gainedCount);
    rewardPaid = true;
}

void AdsManager::HandleRewardedAdClosed() {
    LogFBEvent(AnalyticsEvents::MobileContentView());
    GetWorld().time.timeScale = 1.0f;
    // This precedes the listeners, so IsRewardedReady already answers for the new video while
    // RewardPaid still tells about the one just closed. Listeners are called whether or not a
    // reward was earned.
    RequestRewarded();
    for (RewardedVideoListener* listener : GetWorld().FindObjectsOfType<RewardedVideoListener>())
        listener->OnRewardedClose();
}

bool AdsManager::IsRewardedReady() const {
    return rewarded != NoAd && Ads().IsLoaded(rewarded);
}

void AdsManager::ShowRewarded() {
    if (!IsRewardedReady()) return;
    Ads().Show(rewarded);
}

void AdsManager::ShowInter() {
    // Counts each call, even when nothing is shown. With an ad loaded, a call right after a
    // rewarded video gives 1 opportunity and 0 shown; the next call gives 2 and 1.
    ++interstitialOpportunities;
    if (interstitial != NoAd && Ads().IsLoaded(interstitial) && !JustWatchedRewardedVideo) {
        Ads().Show(interstitial);
        ++interstitialsShown;
    }
    // Cleared even when no ad had loaded, so one video holds back one opportunity at most.
    JustWatchedRewardedVideo = false;
}

} // namespace pombel
