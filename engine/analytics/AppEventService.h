#pragma once

#include <functional>
#include <string_view>

#include "engine/analytics/AnalyticsEvent.h"

namespace pombel {

class EventQueue;

// The game's app-event service: events with a name and parameters, kept in
// the durable event queue under the service "app_events" (the uploader
// sends them on). Main thread only.
//
// Initialize completes at the next Update (the frame after the call): the
// service is initialised only if its queue is open; either way the
// init-complete callback runs, so a caller that checks IsInitialized() in it
// sees the failure (and reports it: the service itself stays quiet). Events logged before or
// without initialisation are still queued when the queue is open; with no queue they are logged as
// lost.
class AppEventService {
public:
    static constexpr std::string_view ServiceName = "app_events";
    // ActivateApp marks the start of a session of use. That is the service's
    // own business: it goes to the log, never into the uploaded stream.
    static constexpr std::string_view ActivatedLogLine = "App events: app activated";

    using InitCompleteCallback = std::function<void()>;
    using HideGameCallback = std::function<void(bool gameShown)>;

    AppEventService(EventQueue& queue, AnalyticsClock clock);

    bool IsInitialized() const { return initialized; }
    // The player's choice: while off, logged events are dropped, never queued.
    void SetSharing(bool on) { sharing = on; }
    bool IsSharing() const { return sharing; }
    void Initialize(InitCompleteCallback onInitComplete, HideGameCallback onHideGame = {});
    void ActivateApp();
    void LogAppEvent(std::string_view name, const EventParameters& parameters = {});

    void Update();

    // Test hook: as if the service had covered the game with its own
    // interface (false) or uncovered it again (true).
    void TriggerHideGame(bool gameShown);

private:
    EventQueue& queue;
    AnalyticsClock clock;
    bool initialized = false;
    bool initPending = false;
    bool sharing = true;
    InitCompleteCallback onInitComplete;
    HideGameCallback onHideGame;
};

} // namespace pombel
