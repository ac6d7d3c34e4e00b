/*
 * Plays the part of an ad network with the game's own screens. An ad moves from Created through
 * Loading to Loaded or Failed, and a shown one to Open; a full-screen ad ends as Closed. Load
 * accepts only a Created ad, so showing another takes a new Create. Update drives load timers and
 * screens, and the screens' callbacks become events for the ad in openAd.
 */
#include "game/services/HouseAdProvider.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pombel {

HouseAdProvider::HouseAdProvider(World& world, HouseAdSettings settings, HouseAdData look)
    : settings(settings), screens(world, std::move(look)) {
    screens.onClosed = [this](AdFormat format) { OnClosed(format); };
    screens.onRewardEarned = [this] { OnRewardEarned(); };
}

HouseAdProvider::~HouseAdProvider() = default;

void HouseAdProvider::StartNetwork() {
    RaiseInitialized();
}

AdId HouseAdProvider::Create(AdFormat format, const std::string& unitId) {
    // Counting starts at 1, which keeps 0 free for NoAd.
    const AdId id = nextId++;
    ads[id] = Ad{.format = format, .unitId = unitId};
    return id;
}

void HouseAdProvider::Load(AdId id) {
    const auto found = ads.find(id);
    if (found == ads.end() || found->second.state != State::Created) return;
    Ad& ad = found->second;
    ad.state = State::Loading;
    ad.loadLeft = settings.loadSeconds;
    // With no load time the ad is ready before Load returns, yet its event still waits in the
    // queue for DeliverEvents.
    if (ad.loadLeft <= 0.0f) EndLoad(id, ad);
}

void HouseAdProvider::EndLoad(AdId id, Ad& ad) {
    if (settings.failLoads) {
        ad.state = State::Failed;
        Log::Info("Ads: no house {} for unit {}.", AdFormatName(ad.format), ad.unitId);
        Raise(id, AdEventType::FailedToLoad, "no fill");
        return;
    }
    ad.state = State::Loaded;
    Raise(id, AdEventType::Loaded);
}

bool HouseAdProvider::IsLoaded(AdId id) const {
    const auto found = ads.find(id);
    return found != ads.end() && found->second.state == State::Loaded;
}

void HouseAdProvider::Show(AdId id) {
    const auto found = ads.find(id);
    if (found == ads.end() || found->second.state != State::Loaded) {
        Log::Warning("Ads: ad {} is not loaded; it is not shown.", id);
        return;
    }
    Ad& ad = found->second;
    switch (ad.format) {
    case AdFormat::Banner:
        ad.state = State::Open;
        screens.ShowBanner();
        return;
    case AdFormat::Interstitial:
    case AdFormat::Rewarded:
        if (openAd != NoAd) {
            Log::Warning("Ads: a full-screen ad is already open; ad {} is not shown.", id);
            return;
        }
        ad.state = State::Open;
        openAd = id;
        if (ad.format == AdFormat::Interstitial)
            screens.ShowInterstitial();
        else
            screens.ShowRewarded();
        Raise(id, AdEventType::Opened);
        return;
    }
}

void HouseAdProvider::Update(World& world) {
    const float seconds = world.time.unscaledDeltaTime;
    // With 0.05 seconds to load and frames of 0.02, loadLeft goes 0.03, 0.01, -0.01 and the load
    // ends in the third frame. EndLoad only changes the ad and queues an event; no handler runs
    // here that could alter the map during the loop.
    for (auto& [id, ad] : ads) {
        if (ad.state != State::Loading) continue;
        ad.loadLeft -= seconds;
        if (ad.loadLeft <= 0.0f) EndLoad(id, ad);
    }
    screens.Update(seconds);
}

void HouseAdProvider::OnRewardEarned() {
    const auto found = ads.find(openAd);
    if (found == ads.end() || found->second.format != AdFormat::Rewarded) return;
    Raise(openAd, AdEventType::EarnedReward);
}

void HouseAdProvider::OnClosed(AdFormat format) {
    // With no full-screen ad open, openAd is NoAd, which is never a key in the map, so the call is
    // ignored.
    const auto found = ads.find(openAd);
    if (found == ads.end() || found->second.format != format) return;
    found->second.state = State::Closed;
    Raise(openAd, AdEventType::Closed);
    // Cleared last, since the event above needs the id; from here another full-screen ad may open.
    openAd = NoAd;
}

void HouseAdProvider::Forget(AdId id) {
    ads.erase(id);
    if (openAd == id) openAd = NoAd;
}

} // namespace pombel
