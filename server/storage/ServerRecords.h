#pragma once

#include <cstdint>
#include <string>

namespace pombel::server {

// One feedback form as the game sent it (checked by FeedbackForm).
struct FeedbackEntry {
    std::string email;
    std::string type; // "Bug", "Feature", "Suggestion" or "Other"
    std::string message;
};

// One analytics event of an upload batch (checked by EventBatch).
struct ReceivedEvent {
    std::string service;
    std::string name;
    std::string parameters = "{}"; // a JSON object, compact
    int64_t timeMs = 0;            // when the game logged it, Unix ms
};

} // namespace pombel::server
