/*
 * Turns an upload body into a list of events or one refusal text. Parse checks the outer object
 * and its list, then passes the items one by one to ReadEvent, which uses CheckName for the two
 * names before it looks at parameters and time. These helpers return an empty text for success and
 * a reason otherwise; Parse stops at the first reason and puts the event's position in front of
 * it.
 */
#include "server/input/EventBatch.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "server/input/Utf8Text.h"

namespace pombel::server {

namespace {

EventBatchParse Refuse(std::string error) {
    return EventBatchParse{{}, std::move(error)};
}

// Empty when `value` is a usable name, else why not.
std::string CheckName(const nlohmann::json& event, const char* field, std::string& out) {
    const auto it = event.find(field);
    const std::string quoted = std::string("\"") + field + "\"";
    if (it == event.end()) return "missing " + quoted;
    if (!it->is_string()) return quoted + " must be a text";
    out = it->get<std::string>();
    // JsonText has already refused ill-formed UTF-8.
    const size_t length = Utf8Text::CountCodePoints(out).value_or(0);
    if (length == 0) return quoted + " is empty";
    if (length > EventBatch::MaxNameLength) {
        return quoted + " is longer than " + std::to_string(EventBatch::MaxNameLength) +
               " characters";
    }
    // With `false`, tab and line breaks count as control characters too, so a name stays on one
    // line.
    if (Utf8Text::HasControl(out, false)) return quoted + " holds a control character";
    return {};
}

std::string ReadEvent(const nlohmann::json& event, ReceivedEvent& out) {
    if (!event.is_object()) return "is not an object";
    if (std::string why = CheckName(event, "name", out.name); !why.empty()) return why;
    if (std::string why = CheckName(event, "service", out.service); !why.empty()) return why;

    const auto parameters = event.find("parameters");
    if (parameters == event.end()) return "missing \"parameters\"";
    if (parameters->is_object()) {
        // Kept as compact JSON text. A null passes the check below without touching
        // `out.parameters`.
        out.parameters = parameters->dump();
    } else if (!parameters->is_null()) {
        return "\"parameters\" must be an object";
    }

    const auto time = event.find("time");
    if (time == event.end()) return "missing \"time\"";
    // is_number_integer is true for unsigned numbers as well, so this test has to come first; the
    // signed branch would turn a value above the int64_t maximum into a wrong one.
    if (time->is_number_unsigned()) {
        const uint64_t value = time->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return "\"time\" is out of range";
        out.timeMs = static_cast<int64_t>(value);
    } else if (time->is_number_integer()) {
        out.timeMs = time->get<int64_t>();
        if (out.timeMs < 0) return "\"time\" must not be negative";
    } else {
        // A floating-point number ends here even when its value is whole, such as 1000.0.
        return "\"time\" must be a whole number of milliseconds";
    }
    return {};
}

} // namespace

EventBatchParse EventBatch::Parse(std::string_view body) {
    const JsonParseResult parsed = JsonText::Parse(body);
    if (!parsed.Ok()) return Refuse("not valid JSON (" + parsed.error + ")");
    const nlohmann::json& document = parsed.document;
    if (!document.is_object()) return Refuse("the batch must be a JSON object");
    const auto list = document.find("events");
    if (list == document.end()) return Refuse("missing \"events\"");
    if (!list->is_array()) return Refuse("\"events\" must be a list");
    // Checked before the reserve and the loop, so an oversized list costs no further work.
    if (list->size() > MaxEvents) {
        return Refuse("more than " + std::to_string(MaxEvents) + " events in one batch");
    }

    EventBatchParse batch;
    batch.events.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        ReceivedEvent event;
        if (std::string why = ReadEvent((*list)[i], event); !why.empty()) {
            // Positions count from 1 for the reader: a first event without a name gives `event 1:
            // missing "name"`. Events already read are dropped with the local batch.
            return Refuse("event " + std::to_string(i + 1) + ": " + why);
        }
        batch.events.push_back(std::move(event));
    }
    return batch;
}

} // namespace pombel::server
