#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/storage/ServerRecords.h"

namespace pombel::server {

struct FeedbackParse {
    std::optional<FeedbackEntry> entry;
    std::string error; // why the form was refused, for the sender

    bool Ok() const { return entry.has_value(); }
};

// The feedback form the game posts: "email", "type" and "message", URL-
// encoded. Each must be there once and be well-formed UTF-8. The e-mail and
// the message may be empty (the game sends what was typed, unchecked, and
// keeps a refused form to send again); the e-mail holds no control
// character and at most MaxEmailLength characters (code points); the type
// is one of Types exactly; the message holds at most MaxMessageLength
// characters and no control character but tab and line breaks, since a
// message may run over several lines. Other fields are
// ignored, so a later game may send more.
class FeedbackForm {
public:
    static constexpr std::string_view ContentType = "application/x-www-form-urlencoded";
    static constexpr size_t MaxEmailLength = 254; // the longest address mail can carry
    static constexpr size_t MaxMessageLength = 4000;
    static constexpr std::array<std::string_view, 4> Types = {"Bug", "Feature", "Suggestion",
                                                              "Other"};

    static FeedbackParse Parse(std::string_view body);
};

} // namespace pombel::server
