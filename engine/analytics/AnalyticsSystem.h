#pragma once

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/analytics/AppEventService.h"
#include "engine/analytics/AttributionService.h"
#include "engine/analytics/EventQueue.h"
#include "engine/analytics/EventUploader.h"
#include "engine/core/System.h"

namespace pombel {

class HttpClient;

struct AnalyticsDef {
    EventQueueDef queue;     // queue.path: <data folder>/events.db
    EventUploaderDef upload; // upload.endpoint: the "analytics_endpoint" setting
    AnalyticsClock clock = SystemClockMs;
};

// Owns the event queue, both services and the uploader, and drives them
// once a frame on the main thread. A queue that cannot be opened is logged;
// the services then fail their initialisation as documented.
class AnalyticsSystem : public System {
public:
    static constexpr int UpdateOrder = -900; // after NetSystem

    // `http` may be null (no uploads); it must outlive this system's updates.
    AnalyticsSystem(AnalyticsDef def, HttpClient* http);

    int Order() const override { return UpdateOrder; }
    void Update(World& world) override;
    void Update(); // the same, without a world

    // The player's analytics-sharing choice, obeyed by both services and the
    // uploader: off, nothing is queued and nothing is sent (what was queued
    // before waits until sharing is on again).
    void SetSharing(bool on);
    bool IsSharing() const { return appEvents.IsSharing(); }

    EventQueue& Queue() { return queue; }
    AppEventService& AppEvents() { return appEvents; }
    AttributionService& Attribution() { return attribution; }
    EventUploader& Uploader() { return uploader; }

private:
    EventQueue queue; // declared first: everything below refers to it
    AppEventService appEvents;
    AttributionService attribution;
    EventUploader uploader;
};

} // namespace pombel
