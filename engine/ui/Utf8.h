#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pombel {

// UTF-8 helpers for text the player types and the font draws. Malformed
// bytes decode as U+FFFD, one per bad byte, so nothing is silently dropped.
class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    static std::vector<char32_t> Decode(std::string_view text);
    // Decodes the code point starting at `offset` and moves `offset` past it.
    static char32_t Next(std::string_view text, size_t& offset);
    static void Append(std::string& text, char32_t codepoint);
    static std::string Encode(char32_t codepoint);
    static size_t CodepointCount(std::string_view text);
    // The last code point, or 0 for an empty text.
    static char32_t Last(std::string_view text);
    // Removes the last code point; false when the text was empty.
    static bool RemoveLast(std::string& text);
    // The first `count` code points.
    static std::string Truncate(std::string_view text, size_t count);
    // A C0 control, DEL or a C1 control (U+0080 to U+009F): never kept from
    // what a player types or sends.
    static bool IsControl(char32_t codepoint);
};

} // namespace pombel
