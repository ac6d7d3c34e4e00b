/*
 * Carries ad events from the thread that raises them to the game's handlers. RaiseInitialized and
 * Raise append to a queue under the mutex; DeliverEvents empties the queue and passes its events
 * to Dispatch, which looks up the ad's handlers. The handler map and the start callback have no
 * lock, so Initialize, Subscribe, Release and DeliverEvents belong on the main loop.
 */
#include "game/services/AdProvider.h"

#include <utility>

namespace pombel {

void AdProvider::Initialize(std::function<void()> onComplete) {
    // Stored before StartNetwork, which may raise the initialised event at once.
    onInitialized = std::move(onComplete);
    StartNetwork();
}

void AdProvider::Release(AdId ad) {
    handlers.erase(ad);
    Forget(ad);
}

void AdProvider::Subscribe(AdId ad, AdEvents events) {
    if (ad == NoAd) return;
    handlers[ad] = std::move(events);
}

void AdProvider::RaiseInitialized() {
    std::lock_guard lock(raisedMutex);
    raised.push_back({NoAd, AdEventType::Loaded, {}});
}

void AdProvider::Raise(AdId ad, AdEventType type, std::string detail) {
    std::lock_guard lock(raisedMutex);
    raised.push_back({ad, type, std::move(detail)});
}

void AdProvider::DeliverEvents() {
    std::vector<RaisedEvent> due;
    {
        std::lock_guard lock(raisedMutex);
        // The swap happens under the lock, but the handlers run after it is released. A handler
        // can therefore cause a new Raise, through Load for example, without locking the mutex
        // twice.
        due.swap(raised);
    }
    for (const RaisedEvent& event : due)
        Dispatch(event);
}

void AdProvider::Dispatch(const RaisedEvent& event) {
    if (event.ad == NoAd) {
        // Copied first: the callback may initialise again.
        if (auto done = std::exchange(onInitialized, {})) done();
        return;
    }
    const auto found = handlers.find(event.ad);
    if (found == handlers.end()) return; // released meanwhile
    // A copy runs: a handler that releases its own ad must not destroy the
    // function it is running in.
    const AdEvents events = found->second;
    switch (event.type) {
    case AdEventType::Loaded:
        if (events.loaded) events.loaded();
        break;
    case AdEventType::FailedToLoad:
        if (events.failedToLoad) events.failedToLoad(event.detail);
        break;
    case AdEventType::Opened:
        if (events.opened) events.opened();
        break;
    case AdEventType::EarnedReward:
        if (events.earnedReward) events.earnedReward();
        break;
    case AdEventType::Closed:
        if (events.closed) events.closed();
        break;
    }
}

} // namespace pombel
