/*
 * Helpers for event records: the wall clock in milliseconds, the state's text name, and parameters
 * turned into JSON and then into text.
 */
#include "engine/analytics/AnalyticsEvent.h"

#include <chrono>

namespace pombel {

int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string_view EventStateName(EventState state) {
    return state == EventState::Sent ? "sent" : "queued";
}

nlohmann::json ToJson(const EventParameters& parameters) {
    // Starting from an explicit object makes empty parameters give {} instead of null.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        std::visit([&](const auto& v) { object[key] = v; }, value);
    }
    return object;
}

std::string DumpJson(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace pombel
