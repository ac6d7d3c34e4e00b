#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace pombel {

// A parameter value of an app event: text, or a whole number that stays a
// number all the way to the collector.
using EventValue = std::variant<std::string, int64_t>;
using EventParameters = std::map<std::string, EventValue>;

// Milliseconds since the Unix epoch. Services take the clock as a function
// so tests can run on a fixed one.
using AnalyticsClock = std::function<int64_t()>;
int64_t SystemClockMs();

enum class EventState { Queued, Sent };
std::string_view EventStateName(EventState state); // "queued" / "sent"

// One row of the event queue.
struct StoredEvent {
    int64_t id = 0; // grows with every event ever queued: the logging order
    std::string service;
    std::string name;
    nlohmann::json parameters = nlohmann::json::object();
    int64_t time = 0;
    EventState state = EventState::Queued;
};

nlohmann::json ToJson(const EventParameters& parameters);
// Compact JSON text; invalid UTF-8 is replaced rather than thrown on.
std::string DumpJson(const nlohmann::json& value);

} // namespace pombel
