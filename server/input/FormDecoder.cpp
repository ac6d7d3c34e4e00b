/*
 * Splits a form body into names and values and undoes their escapes. Decode cuts at '&', then at
 * the first '=', and only then decodes the two sides, so an escaped %26 or %3D ends up inside a
 * text instead of splitting it. One bad escape discards the fields decoded so far.
 */
#include "server/input/FormDecoder.h"

#include <optional>

namespace pombel::server {

namespace {

constexpr char PairSeparator = '&';
constexpr char NameEnd = '=';
constexpr size_t EscapeLength = 3; // "%XX"
constexpr int HexBase = 16;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

} // namespace

bool FormDecoder::DecodeComponent(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Keeps the two reads below inside the text: "%4" at the end leaves 2 bytes, fewer
            // than 3, and is refused.
            if (text.size() - i < EscapeLength) return false;
            const std::optional<int> high = HexDigit(text[i + 1]);
            const std::optional<int> low = HexDigit(text[i + 2]);
            if (!high || !low) return false;
            // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            out += static_cast<char>(*high * HexBase + *low);
            // Skips two of the three bytes; the loop's own ++i skips the third.
            i += EscapeLength - 1;
        } else {
            out += c;
        }
    }
    return true;
}

DecodedForm FormDecoder::Decode(std::string_view body) {
    DecodedForm form;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find(PairSeparator, start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        // "a=b=c" splits into "a" and "b=c". Without '=' the result is npos, and substr(0, npos)
        // below takes the whole pair as the name.
        const size_t equals = pair.find(NameEnd);
        std::string name;
        std::string value;
        const bool ok =
            DecodeComponent(pair.substr(0, equals), name) &&
            (equals == std::string_view::npos || DecodeComponent(pair.substr(equals + 1), value));
        if (!ok) {
            // Skipped empty pairs do not count towards this number, and it must be taken before
            // the fields are cleared.
            form.error = "malformed %-escape in field " + std::to_string(form.fields.size() + 1);
            form.fields.clear();
            return form;
        }
        form.fields.emplace_back(std::move(name), std::move(value));
    }
    return form;
}

} // namespace pombel::server
