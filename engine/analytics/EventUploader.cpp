#include "engine/analytics/EventUploader.h"

#include <algorithm>

#include "engine/analytics/EventQueue.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpUrlPolicy.h"

namespace pombel {

namespace {

constexpr long FirstAcceptingStatus = 200;
constexpr long LastAcceptingStatus = 299;

} // namespace

EventUploader::EventUploader(EventQueue& eventQueue, HttpClient* client, AnalyticsClock time,
                             EventUploaderDef uploaderDef)
    : queue(eventQueue), http(client), clock(std::move(time)), def(std::move(uploaderDef)) {
    if (!clock) clock = SystemClockMs;
    def.batchSize = std::max<size_t>(1, def.batchSize);
    if (def.endpoint.empty()) return;
    const HttpUrlCheck check = HttpUrlPolicy::Check(def.endpoint);
    if (!check.allowed) {
        Log::Error("Analytics upload disabled: {}", check.error);
        return;
    }
    if (!http) {
        Log::Error("Analytics upload disabled: no HTTP client");
        return;
    }
    enabled = true;
}

EventUploader::~EventUploader() {
    // The callback holds `this`; a cancelled request never calls back.
    inFlight.Cancel();
}

void EventUploader::SetCredentials(std::string id, std::string key) {
    appId = std::move(id);
    devKey = std::move(key);
}

void EventUploader::Update() {
    if (!enabled || paused || !queue.IsValid()) return;
    if (inFlight.IsValid()) {
        // Normally the callback clears it; a request ended by the client
        // shutting down never calls back.
        if (!inFlight.IsDone()) return;
        inFlight = WebRequest();
    }
    const int64_t now = clock();
    // A clock set back must not stall uploads for longer than the longest wait.
    if (nextAttemptMs - now > std::max(def.maxRetryDelayMs, def.sendIntervalMs))
        nextAttemptMs = now;
    if (now < nextAttemptMs) return;
    // Reading now would wait for the writer thread; the next frame will do.
    if (queue.HasPendingWrites()) return;

    const std::vector<StoredEvent> batch = queue.Queued(def.batchSize);
    if (batch.empty()) {
        nextAttemptMs = now + def.sendIntervalMs;
        return;
    }
    nlohmann::json events = nlohmann::json::array();
    std::vector<int64_t> ids;
    ids.reserve(batch.size());
    for (const StoredEvent& event : batch) {
        events.push_back({{"name", event.name},
                          {"parameters", event.parameters},
                          {"service", event.service},
                          {"time", event.time}});
        ids.push_back(event.id);
    }
    WebRequestOptions options;
    options.connectTimeout = def.connectTimeout;
    options.totalTimeout = def.totalTimeout;
    if (!appId.empty()) options.headers.emplace_back("X-App-Id", appId);
    if (!devKey.empty()) options.headers.emplace_back("Authorization", "Bearer " + devKey);
    const bool fullBatch = batch.size() == def.batchSize;
    inFlight = http->PostJson(
        def.endpoint, nlohmann::json{{"events", std::move(events)}},
        [this, ids = std::move(ids), fullBatch](const WebRequest& request) {
            OnBatchDone(request, ids, fullBatch);
        },
        options);
}

void EventUploader::OnBatchDone(const WebRequest& request, const std::vector<int64_t>& ids,
                                bool fullBatch) {
    inFlight = WebRequest();
    const int64_t now = clock();
    // A 2xx is the collector's acceptance, whatever its body: a body too
    // large to read, or cut short, must not send the batch again.
    const long status = request.StatusCode();
    if (request.Succeeded() || (status >= FirstAcceptingStatus && status <= LastAcceptingStatus)) {
        failures = 0;
        if (!queue.MarkSent(ids)) {
            // They go again: the collector may see them twice, but none is lost.
            Log::Error("Analytics upload: {} events delivered but could not be marked sent",
                       ids.size());
        }
        // More waiting: keep going; otherwise gather the next ones a while.
        nextAttemptMs = fullBatch ? now : now + def.sendIntervalMs;
        return;
    }
    ++failures;
    int64_t delay = def.firstRetryDelayMs;
    for (int i = 1; i < failures && delay < def.maxRetryDelayMs; ++i)
        delay *= 2;
    delay = std::min(delay, def.maxRetryDelayMs);
    nextAttemptMs = now + delay;
    Log::Warning("Analytics upload failed ({} events stay queued, next try in {} ms): {}",
                 ids.size(), delay, request.Error());
}

} // namespace pombel
