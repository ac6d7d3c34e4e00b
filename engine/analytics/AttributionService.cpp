/*
 * Queues attribution events and tells a receiver how the game was installed. Init stores the key,
 * id and receiver; Start needs a successful Init, hands the configuration to the started handler
 * and sets a pending flag. The next Update consumes that flag, works out the install time from the
 * queue's stored values and calls the receiver. SendEvent stands outside this sequence and needs
 * only a name and sharing to be on.
 */
#include "engine/analytics/AttributionService.h"

#include "engine/analytics/ConversionDataReceiver.h"
#include "engine/analytics/EventQueue.h"
#include "engine/core/Log.h"

namespace pombel {

namespace {

constexpr std::string_view FirstStartKey = "attribution_first_start_ms";
constexpr size_t MaskVisibleChars = 4;
constexpr size_t MaskMinimumLength = 12; // shorter keys show nothing

// Printable ASCII without blanks: safe in a header and in a log line.
bool IsPlainToken(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        // Bytes above 127 fail too: where char is signed they are negative and caught by the first
        // test, otherwise by the second.
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

} // namespace

AttributionService::AttributionService(EventQueue& eventQueue, AnalyticsClock time)
    : queue(eventQueue), clock(std::move(time)) {
    if (!clock) clock = SystemClockMs;
}

std::string AttributionService::MaskKey(std::string_view key) {
    // A 12-character key shows its last 4 and hides 8; one of 11 gives only the asterisks. The
    // test also keeps the subtraction below from wrapping.
    if (key.size() < MaskMinimumLength) return "****";
    return "****" + std::string(key.substr(key.size() - MaskVisibleChars));
}

bool AttributionService::Init(std::string key, std::string id, ConversionDataReceiver* target) {
    receiver = target;
    if (!IsPlainToken(key) || !IsPlainToken(id)) {
        initialized = false;
        // Qualified because the member function Log hides the class of that name here.
        pombel::Log::Error(
            "Attribution: the developer key and the app id must be non-empty text without "
            "blanks; the service stays off");
        return false;
    }
    devKey = std::move(key);
    appId = std::move(id);
    initialized = true;
    if (debug)
        pombel::Log::Info("Attribution initialised for app {} (key {})", appId, MaskKey(devKey));
    return true;
}

void AttributionService::Start() {
    if (!initialized) {
        pombel::Log::Warning("Attribution: Start before a successful Init; ignored");
        return;
    }
    // Nothing resets started, not even another Init, so the handler call and the conversion report
    // are set off once per object.
    if (started) return;
    started = true;
    conversionPending = true;
    pombel::Log::Info("Attribution started for app {} (key {})", appId, MaskKey(devKey));
    if (onStarted) onStarted(appId, devKey);
}

void AttributionService::SendEvent(std::string_view name,
                                   const std::map<std::string, std::string>& values) {
    if (name.empty()) {
        pombel::Log::Error("Attribution: an event without a name was ignored");
        return;
    }
    if (!sharing) {
        pombel::Log::Debug("Attribution: sharing is off; {} was not recorded", name);
        return;
    }
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [key, value] : values)
        parameters[key] = value;
    if (queue.Append(ServiceName, name, parameters, clock()) && debug) {
        pombel::Log::Info("Attribution event {} queued: {}", name, DumpJson(parameters));
    }
}

void AttributionService::Log(std::string_view label, std::string_view text) const {
    pombel::Log::Info("Attribution {}: {}", label, text);
}

void AttributionService::Update() {
    if (!conversionPending) return;
    // Cleared before the early returns, so a report that finds no receiver or no open queue is
    // used up, not retried.
    conversionPending = false;
    if (!receiver) return;
    if (!queue.IsValid()) {
        receiver->ConversionDataFailed("the event queue is not open");
        return;
    }
    const int64_t now = clock();
    bool firstLaunch = false;
    int64_t installTime = now;
    if (const auto stored = queue.Meta(FirstStartKey)) {
        try {
            installTime = std::stoll(*stored);
        } catch (const std::exception&) {
            pombel::Log::Warning("Attribution: unreadable first start time; using now");
        }
    } else {
        // No stored value means a first start: at time 5000 it stores "5000" and reports
        // first_launch true; a later run reads 5000 back and reports false with the same install
        // time.
        firstLaunch = true;
        queue.SetMeta(FirstStartKey, std::to_string(now));
    }
    const nlohmann::json data = {
        {"first_launch", firstLaunch}, {"install_time", installTime}, {"status", "organic"}};
    receiver->ConversionDataReceived(DumpJson(data));
}

void AttributionService::TriggerConversionData(const std::string& data) {
    if (receiver) receiver->ConversionDataReceived(data);
}

void AttributionService::TriggerConversionDataFailure(const std::string& error) {
    if (receiver) receiver->ConversionDataFailed(error);
}

void AttributionService::TriggerAppOpenAttribution(const std::string& data) {
    if (receiver) receiver->AppOpenAttributionReceived(data);
}

void AttributionService::TriggerAppOpenAttributionFailure(const std::string& error) {
    if (receiver) receiver->AppOpenAttributionFailed(error);
}

} // namespace pombel
