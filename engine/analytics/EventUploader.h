#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/net/WebRequest.h"

namespace pombel {

class EventQueue;
class HttpClient;

struct EventUploaderDef {
    // The collector (settings key "analytics_endpoint"). Empty: events stay
    // in the queue, which keeps the newest of them.
    std::string endpoint;
    size_t batchSize = 100;
    // Pause after a batch that emptied the queue, so events that follow
    // travel together rather than one request each.
    int64_t sendIntervalMs = 10'000;
    // After a failure the next try waits firstRetryDelayMs, doubling with
    // each further failure up to maxRetryDelayMs; a success resets it.
    int64_t firstRetryDelayMs = 5'000;
    int64_t maxRetryDelayMs = 300'000;
    std::chrono::milliseconds connectTimeout{5'000};
    std::chrono::milliseconds totalTimeout{20'000};
};

// Sends queued events to the collector in batches, one batch in flight at a
// time: POST {"events":[{"name","parameters","service","time"}, ...]} as
// JSON, oldest first. The events are marked sent once the collector answered
// 2xx, whatever the body (one too large to read included); on a network
// error, a timeout or any other status they stay queued and go again at the
// next try. Delivery is therefore at least once. A batch is read only when
// the queue has no writes pending, so a frame never waits for the disk.
// Runs on the main thread; the HTTP exchange itself is on the client's
// worker. Times come from the analytics clock.
class EventUploader {
public:
    EventUploader(EventQueue& queue, HttpClient* http, AnalyticsClock clock, EventUploaderDef def);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // False without an endpoint, without a client, or when the endpoint is
    // refused by the URL policy (logged once).
    bool IsEnabled() const { return enabled; }
    // Paused, nothing is sent; what is queued stays for when it resumes.
    void SetPaused(bool value) { paused = value; }
    bool IsPaused() const { return paused; }
    // Sent with every batch once attribution started: "X-App-Id" and
    // "Authorization: Bearer <key>".
    void SetCredentials(std::string appId, std::string devKey);

    void Update();
    // The next Update tries at once, whatever the wait.
    void Flush() { nextAttemptMs = 0; }

    bool IsUploading() const { return inFlight.IsValid(); }
    int64_t NextAttemptMs() const { return nextAttemptMs; }
    int ConsecutiveFailures() const { return failures; }

private:
    void OnBatchDone(const WebRequest& request, const std::vector<int64_t>& ids, bool fullBatch);

    EventQueue& queue;
    HttpClient* http;
    AnalyticsClock clock;
    EventUploaderDef def;
    bool enabled = false;
    bool paused = false;
    std::string appId;
    std::string devKey;
    WebRequest inFlight;
    int64_t nextAttemptMs = 0;
    int failures = 0;
};

} // namespace pombel
