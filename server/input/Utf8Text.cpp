/*
 * Walks UTF-8 text one code point at a time. The public methods all loop over Next, which either
 * checks a sequence and moves the position past it, or returns nothing and leaves the position
 * alone. They differ in their answer to a malformed sequence: CountCodePoints gives up, HasControl
 * returns false, Head stops there, and Printable replaces one byte and carries on.
 */
#include "server/input/Utf8Text.h"

#include <cstdint>

namespace pombel::server {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;
constexpr char32_t Delete = 0x7F;
constexpr char32_t FirstC1 = 0x80;
constexpr char32_t LastC1 = 0x9F;
constexpr char32_t FirstPrintable = 0x20;
constexpr char Unprintable = '?';

// One code point from `text` at `at`; advances `at`. Nothing on a malformed
// sequence.
std::optional<char32_t> Next(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length = 0;
    char32_t value = 0;
    // The least value that needs this many bytes. C0 80 decodes to 0, which is below 0x80, so it
    // is refused as overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        // Follow bytes (0x80 to 0xBF) and bytes from 0xF8 up cannot start a sequence.
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() - at < length) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const uint8_t follow = byte(at + i);
        if ((follow & 0xC0) != 0x80) return std::nullopt;
        // Each follow byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233,
        // U+00E9.
        value = (value << 6) | (follow & 0x3F);
    }
    // Overlong forms would let a refused character through in disguise.
    if (value < smallest || value > LastCodePoint) return std::nullopt;
    if (value >= FirstSurrogate && value <= LastSurrogate) return std::nullopt;
    at += length;
    return value;
}

bool IsControl(char32_t c, bool allowLineBreaks) {
    if (allowLineBreaks && (c == '\t' || c == '\n' || c == '\r')) return false;
    return c < FirstPrintable || c == Delete || (c >= FirstC1 && c <= LastC1);
}

} // namespace

std::optional<size_t> Utf8Text::CountCodePoints(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        if (!Next(text, at)) return std::nullopt;
    }
    return count;
}

bool Utf8Text::HasControl(std::string_view text, bool allowLineBreaks) {
    for (size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = Next(text, at);
        if (!c) return false;
        if (IsControl(*c, allowLineBreaks)) return true;
    }
    return false;
}

std::string_view Utf8Text::Head(std::string_view text, size_t maxCodePoints) {
    size_t at = 0;
    for (size_t count = 0; at < text.size() && count < maxCodePoints; ++count) {
        if (!Next(text, at)) break;
    }
    // `at` stands just after the last whole code point taken, so the cut cannot fall inside one.
    return text.substr(0, at);
}

std::string Utf8Text::Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const std::optional<char32_t> c = Next(text, at);
        if (!c) {
            shown += Unprintable;
            ++at;
        } else if (IsControl(*c, false)) {
            shown += Unprintable;
        } else {
            shown.append(text.substr(start, at - start));
        }
    }
    return shown;
}

} // namespace pombel::server
