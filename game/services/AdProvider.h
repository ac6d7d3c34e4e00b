#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/services/AdEvents.h"
#include "game/services/AdFormat.h"

namespace pombel {

class World;

// The ad network behind one interface, as an SDK would be: initialise, make
// an ad object of a format for a unit id, load it, ask whether it loaded,
// show it. The game calls it on the main loop. A network may raise its
// events on any thread; they reach the handlers only in DeliverEvents, on
// the main loop, in the order they were raised, so handlers may change the
// time scale, the saved game and the screens without locks.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    // Starts the network; `onComplete` runs on the main loop once it is up.
    void Initialize(std::function<void()> onComplete);
    virtual AdId Create(AdFormat format, const std::string& unitId) = 0;
    virtual void Load(AdId ad) = 0;
    virtual bool IsLoaded(AdId ad) const = 0;
    // Shows a loaded ad; anything else is refused with a warning.
    virtual void Show(AdId ad) = 0;
    // The game lets go of an ad: its handlers go, events still queued for it
    // are dropped.
    void Release(AdId ad);
    // The network's own work of a frame (timers, its screens), on the main loop.
    virtual void Update(World& /*world*/) {}

    // Handlers for one ad, replacing any it had. Subscribing right after
    // Load loses nothing: events wait for DeliverEvents.
    void Subscribe(AdId ad, AdEvents events);
    // Main loop only: runs the handlers of what was raised before this call.
    // Events raised meanwhile (a handler's new request loading) wait for the
    // next call.
    void DeliverEvents();

protected:
    virtual void StartNetwork() = 0; // ends, at once or later, in RaiseInitialized
    virtual void Forget(AdId ad) = 0;
    // Any thread.
    void RaiseInitialized();
    void Raise(AdId ad, AdEventType type, std::string detail = {});

private:
    struct RaisedEvent {
        AdId ad = NoAd; // NoAd: the network finished initialising
        AdEventType type = AdEventType::Loaded;
        std::string detail;
    };
    void Dispatch(const RaisedEvent& event);

    std::mutex raisedMutex; // guards `raised` only
    std::vector<RaisedEvent> raised;
    std::function<void()> onInitialized;
    std::map<AdId, AdEvents> handlers;
};

} // namespace pombel
