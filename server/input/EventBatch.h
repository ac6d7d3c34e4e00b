#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/ServerRecords.h"

namespace pombel::server {

struct EventBatchParse {
    std::vector<ReceivedEvent> events;
    std::string error; // why the batch was refused; then `events` is empty

    bool Ok() const { return error.empty(); }
};

// An upload batch as the game's uploader sends it:
// {"events": [{"name", "parameters", "service", "time"}, ...]}. The whole
// batch is refused when any event is wrong, so a batch is stored whole or
// not at all: "name" and "service" non-empty texts of at most MaxNameLength
// characters without control characters, "parameters" an object (or null
// for none), "time" a whole number of milliseconds from 0. Fields the
// uploader may add later are ignored.
class EventBatch {
public:
    static constexpr std::string_view ContentType = "application/json";
    static constexpr size_t MaxNameLength = 100;
    static constexpr size_t MaxEvents = 10'000;

    static EventBatchParse Parse(std::string_view body);
};

} // namespace pombel::server
