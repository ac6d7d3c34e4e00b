/*
 * Ties one event queue to app events, attribution and the uploader, forwarding sharing changes and
 * updates to all three; attribution's started handler passes the uploader its credentials.
 */
#include "engine/analytics/AnalyticsSystem.h"

namespace pombel {

namespace {

EventQueue& Opened(EventQueue& queue, const EventQueueDef& def) {
    // Runs while the appEvents argument is evaluated, so its constructor receives a queue already
    // created.
    queue.Create(def);
    return queue;
}

} // namespace

AnalyticsSystem::AnalyticsSystem(AnalyticsDef def, HttpClient* http)
    : appEvents(Opened(queue, def.queue), def.clock), attribution(queue, def.clock),
      uploader(queue, http, def.clock, std::move(def.upload)) {
    attribution.SetStartedHandler([this](const std::string& appId, const std::string& devKey) {
        uploader.SetCredentials(appId, devKey);
    });
}

void AnalyticsSystem::SetSharing(bool on) {
    appEvents.SetSharing(on);
    attribution.SetSharing(on);
    uploader.SetPaused(!on);
}

void AnalyticsSystem::Update(World&) {
    Update();
}

void AnalyticsSystem::Update() {
    appEvents.Update();
    attribution.Update();
    uploader.Update();
}

} // namespace pombel
