#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pombel::server {

struct DecodedForm {
    std::vector<std::pair<std::string, std::string>> fields; // in the order sent
    std::string error;                                       // empty when the whole body decoded

    bool Ok() const { return error.empty(); }
};

// Reads an application/x-www-form-urlencoded body: "name=value" pairs
// joined by '&', '+' for a space, %XX for any byte. Strict where browsers
// are lenient: a '%' without two hex digits is an error rather than kept as
// it is, so what is stored is exactly what the sender meant. A pair without
// '=' is a name with an empty value; empty pairs ("a=1&&b=2") are skipped.
// The bytes are not checked as text here (FeedbackForm does that).
class FormDecoder {
public:
    static DecodedForm Decode(std::string_view body);
    // One name or value; false on a malformed escape.
    static bool DecodeComponent(std::string_view text, std::string& out);
};

} // namespace pombel::server
