/*
 * Plays an ad network from a script: each ad is a small state machine in a map, going from Created
 * through Loading to Loaded or Failed, then Open and Closed. The game's calls are logged and move
 * an ad forward, while the script's calls, or Load and Update when the def says so, supply the
 * network's answers. A call that finds an ad in the wrong state changes nothing. The state is set
 * before its event is raised, so a handler that queries the ad sees the new one.
 */
#include "game/services/ScriptedAdProvider.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pombel {

ScriptedAdProvider::ScriptedAdProvider(World& world, ScriptedAdDef def) : world(world), def(def) {}

void ScriptedAdProvider::Note(std::string call) {
    calls.push_back(std::move(call));
    // The argument has been moved from by now, so the stored copy is passed on.
    if (onCall) onCall(calls.back());
}

ScriptedAdProvider::Ad* ScriptedAdProvider::Find(AdId ad) {
    const auto found = ads.find(ad);
    return found == ads.end() ? nullptr : &found->second;
}

const ScriptedAdProvider::Ad* ScriptedAdProvider::Find(AdId ad) const {
    const auto found = ads.find(ad);
    return found == ads.end() ? nullptr : &found->second;
}

void ScriptedAdProvider::StartNetwork() {
    Note("Initialize");
    RaiseInitialized();
}

AdId ScriptedAdProvider::Create(AdFormat format, const std::string& unitId) {
    Note("Create " + std::string(AdFormatName(format)) + " " + unitId);
    const AdId id = nextId++;
    // Indexing inserts a fresh entry in state Created. Ids only grow, which Latest relies on.
    ads[id].format = format;
    return id;
}

void ScriptedAdProvider::Load(AdId ad) {
    Note("Load " + std::to_string(ad));
    Ad* found = Find(ad);
    // Each ad loads once: after a failure or a close, a new one must be created.
    if (!found || found->state != State::Created) return;
    found->state = State::Loading;
    if (!def.loadAtOnce) return;
    if (def.failLoads)
        FailLoad(ad);
    else
        FinishLoad(ad);
}

bool ScriptedAdProvider::IsLoaded(AdId ad) const {
    const Ad* found = Find(ad);
    return found && found->state == State::Loaded;
}

void ScriptedAdProvider::Show(AdId ad) {
    Note("Show " + std::to_string(ad));
    Ad* found = Find(ad);
    if (!found || found->state != State::Loaded) {
        Log::Warning("Ads: ad {} is not loaded; it is not shown.", ad);
        return;
    }
    // Counted per format, apart from the ads, so releasing an ad does not lower ShownCount.
    ++shown[found->format];
    found->state = State::Open;
    // Shown between frames (setup code, tests), it opens in the coming one.
    found->openedInFrame = world.time.frameCount + (world.InFrame() ? 0 : 1);
    // A banner just appears; full-screen ads report their opening.
    if (found->format != AdFormat::Banner) Raise(ad, AdEventType::Opened);
}

void ScriptedAdProvider::Update(World& /*world*/) {
    if (!def.playThrough) return;
    for (auto& [id, ad] : ads) {
        if (ad.state != State::Open || ad.format == AdFormat::Banner) continue;
        // Shown inside frame 10, an ad is stamped 10 and ends in frame 11; shown between frames at
        // count 10, it is stamped 11 and ends in 12.
        if (ad.openedInFrame >= world.time.frameCount) continue;
        // The reward must come first, since Earn ignores an ad that is no longer open. For an
        // interstitial it does nothing.
        Earn(id);
        Close(id);
    }
}

void ScriptedAdProvider::FinishLoad(AdId ad) {
    Ad* found = Find(ad);
    if (!found || found->state != State::Loading) return;
    found->state = State::Loaded;
    Raise(ad, AdEventType::Loaded);
}

void ScriptedAdProvider::FailLoad(AdId ad, std::string reason) {
    Ad* found = Find(ad);
    if (!found || found->state != State::Loading) return;
    found->state = State::Failed;
    Raise(ad, AdEventType::FailedToLoad, std::move(reason));
}

void ScriptedAdProvider::Earn(AdId ad) {
    Ad* found = Find(ad);
    if (!found || found->state != State::Open || found->format != AdFormat::Rewarded ||
        found->earned)
        return;
    found->earned = true;
    Raise(ad, AdEventType::EarnedReward);
}

void ScriptedAdProvider::Close(AdId ad) {
    Ad* found = Find(ad);
    // A banner has no close of its own; it stays open until it is forgotten.
    if (!found || found->state != State::Open || found->format == AdFormat::Banner) return;
    found->state = State::Closed;
    Raise(ad, AdEventType::Closed);
}

void ScriptedAdProvider::Forget(AdId ad) {
    Note("Release " + std::to_string(ad));
    ads.erase(ad);
}

AdId ScriptedAdProvider::Latest(AdFormat format) const {
    // The map is ordered by id, so walking it backwards meets the newest ad first.
    for (auto it = ads.rbegin(); it != ads.rend(); ++it) {
        if (it->second.format == format) return it->first;
    }
    return NoAd;
}

int ScriptedAdProvider::LiveCount(AdFormat format) const {
    return static_cast<int>(std::count_if(ads.begin(), ads.end(), [format](const auto& entry) {
        return entry.second.format == format;
    }));
}

int ScriptedAdProvider::ShownCount(AdFormat format) const {
    const auto found = shown.find(format);
    return found == shown.end() ? 0 : found->second;
}

bool ScriptedAdProvider::IsOpen(AdId ad) const {
    const Ad* found = Find(ad);
    return found && found->state == State::Open;
}

} // namespace pombel
