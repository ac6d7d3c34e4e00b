/*
 * Turns named app events into entries in the event queue and puts off the end of initialisation
 * until the next update. Initialize only stores its callbacks; Update then sets the flag that
 * ActivateApp checks. LogAppEvent looks at the name and the sharing choice, not at that flag.
 */
#include "engine/analytics/AppEventService.h"

#include "engine/analytics/EventQueue.h"
#include "engine/core/Log.h"

namespace pombel {

AppEventService::AppEventService(EventQueue& eventQueue, AnalyticsClock time)
    : queue(eventQueue), clock(std::move(time)) {
    // An empty std::function would throw when LogAppEvent calls it.
    if (!clock) clock = SystemClockMs;
}

void AppEventService::Initialize(InitCompleteCallback onComplete, HideGameCallback onHide) {
    onInitComplete = std::move(onComplete);
    onHideGame = std::move(onHide);
    initPending = true;
}

void AppEventService::Update() {
    if (!initPending) return;
    initPending = false;
    initialized = queue.IsValid();
    // Moved out first: the callback may call Initialize again.
    InitCompleteCallback callback = std::move(onInitComplete);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    onInitComplete = {};
    if (callback) callback();
}

void AppEventService::ActivateApp() {
    if (!initialized) {
        Log::Warning("App events: ActivateApp before initialisation completed; ignored");
        return;
    }
    Log::Info("{}", ActivatedLogLine);
}

void AppEventService::LogAppEvent(std::string_view name, const EventParameters& parameters) {
    if (name.empty()) {
        Log::Error("App events: an event without a name was ignored");
        return;
    }
    if (!sharing) {
        Log::Debug("App events: sharing is off; {} was not recorded", name);
        return;
    }
    queue.Append(ServiceName, name, ToJson(parameters), clock());
}

void AppEventService::TriggerHideGame(bool gameShown) {
    if (onHideGame) onHideGame(gameShown);
}

} // namespace pombel
