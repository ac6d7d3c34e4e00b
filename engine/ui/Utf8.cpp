/*
 * Converts between UTF-8 bytes and code points without keeping any state. Counting, trimming and
 * decoding all walk the text from the front through the one decoding step, so they agree on where
 * each code point starts, malformed bytes included. Encoding is the reverse path, and both
 * directions turn values that are not valid code points into the replacement character.
 */
#include "engine/ui/Utf8.h"

namespace pombel {

namespace {

constexpr char32_t MaxCodepoint = 0x10FFFF;
constexpr char32_t SurrogateFirst = 0xD800;
constexpr char32_t SurrogateLast = 0xDFFF;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

} // namespace

// `offset` must be below the text's size, since the lead byte is read unchecked; the loops below
// test that first. The lead byte gives the length and the first bits, and each continuation byte
// adds six more: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
char32_t Utf8::Next(std::string_view text, size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    int extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80u) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0u) == 0xC0u) {
        extra = 1;
        value = lead & 0x1Fu;
        // The least value that needs this length: C0 80 decodes to 0 and is refused below.
        smallest = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        extra = 2;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        extra = 3;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        ++offset;
        return Replacement;
    }
    // A sequence cut short by the end of the text. Every failure moves on by one byte only, so a
    // valid character right after a bad lead byte is still read.
    if (offset + static_cast<size_t>(extra) >= text.size()) {
        ++offset;
        return Replacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (!IsContinuation(byte)) {
            ++offset;
            return Replacement;
        }
        value = (value << 6) | (byte & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if (value < smallest || value > MaxCodepoint ||
        (value >= SurrogateFirst && value <= SurrogateLast)) {
        ++offset;
        return Replacement;
    }
    offset += static_cast<size_t>(extra) + 1;
    return value;
}

std::vector<char32_t> Utf8::Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t offset = 0;
    while (offset < text.size())
        out.push_back(Next(text, offset));
    return out;
}

void Utf8::Append(std::string& text, char32_t cp) {
    if (cp > MaxCodepoint || (cp >= SurrogateFirst && cp <= SurrogateLast)) cp = Replacement;
    if (cp < 0x80) {
        text.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(char32_t codepoint) {
    std::string out;
    Append(out, codepoint);
    return out;
}

bool Utf8::IsControl(char32_t codepoint) {
    constexpr char32_t FirstPrintable = 0x20, Delete = 0x7F, PastC1 = 0xA0;
    return codepoint < FirstPrintable || (codepoint >= Delete && codepoint < PastC1);
}

size_t Utf8::CodepointCount(std::string_view text) {
    size_t count = 0;
    size_t offset = 0;
    while (offset < text.size()) {
        Next(text, offset);
        ++count;
    }
    return count;
}

char32_t Utf8::Last(std::string_view text) {
    if (text.empty()) return 0;
    char32_t last = 0;
    size_t offset = 0;
    while (offset < text.size())
        last = Next(text, offset);
    return last;
}

// Walks from the front because stepping back over continuation bytes would take a malformed tail
// as one character: of a trailing E2 82 only the 82 goes.
bool Utf8::RemoveLast(std::string& text) {
    if (text.empty()) return false;
    size_t offset = 0;
    size_t lastStart = 0;
    while (offset < text.size()) {
        lastStart = offset;
        Next(text, offset);
    }
    text.erase(lastStart);
    return true;
}

std::string Utf8::Truncate(std::string_view text, size_t count) {
    size_t offset = 0;
    // Stops at the end of the text, so a larger count returns all of it.
    for (size_t i = 0; i < count && offset < text.size(); ++i)
        Next(text, offset);
    return std::string(text.substr(0, offset));
}

} // namespace pombel
