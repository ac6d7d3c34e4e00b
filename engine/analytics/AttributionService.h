#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/analytics/AnalyticsEvent.h"

namespace pombel {

class ConversionDataReceiver;
class EventQueue;

// The game's install-attribution service: events with text values, kept in
// the durable event queue under the service "attribution". The developer key
// and app id are configuration handed to Init; the key is never logged in
// the clear and travels only with uploads (see EventUploader). Main thread
// only.
//
// With nothing to attribute an install to, the service reports every
// install as organic: after Start, the next Update hands the receiver (if
// any) {"first_launch":bool,"install_time":ms,"status":"organic"}, where
// the install time is that of the first Start on this data folder. App-open
// attribution never happens on its own; the test hooks reach every callback.
class AttributionService {
public:
    static constexpr std::string_view ServiceName = "attribution";
    using StartedHandler = std::function<void(const std::string& appId, const std::string& devKey)>;

    AttributionService(EventQueue& queue, AnalyticsClock clock);

    // Debug mode logs every event as it is queued.
    void SetDebug(bool enabled) { debug = enabled; }
    bool IsDebug() const { return debug; }
    // Key and id: printable text without blanks. `receiver` is not owned and
    // may be null; it must stay alive until replaced (SetReceiver(nullptr)).
    bool Init(std::string devKey, std::string appId, ConversionDataReceiver* receiver = nullptr);
    void SetReceiver(ConversionDataReceiver* receiver) { this->receiver = receiver; }
    void Start();
    bool IsStarted() const { return started; }

    // The player's choice: while off, events are dropped, never queued.
    void SetSharing(bool on) { sharing = on; }
    bool IsSharing() const { return sharing; }

    // Queued whether or not the service started, so nothing is lost early.
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values = {});
    // The log line facility for the receiver's callbacks: "Attribution <label>: <text>".
    void Log(std::string_view label, std::string_view text) const;

    // Called once per Start with the configuration, e.g. to give the
    // uploader its credentials.
    void SetStartedHandler(StartedHandler handler) { onStarted = std::move(handler); }

    void Update();

    // Test hooks: deliver to the receiver at once.
    void TriggerConversionData(const std::string& data);
    void TriggerConversionDataFailure(const std::string& error);
    void TriggerAppOpenAttribution(const std::string& data);
    void TriggerAppOpenAttributionFailure(const std::string& error);

    // "****" and the last four characters, or "****" alone for a short key.
    static std::string MaskKey(std::string_view key);

private:
    EventQueue& queue;
    AnalyticsClock clock;
    bool debug = false;
    bool sharing = true;
    bool initialized = false;
    bool started = false;
    bool conversionPending = false;
    std::string devKey;
    std::string appId;
    ConversionDataReceiver* receiver = nullptr;
    StartedHandler onStarted;
};

} // namespace pombel
