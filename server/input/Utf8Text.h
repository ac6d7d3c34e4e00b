#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pombel::server {

// Checks on text that came from outside: well-formed UTF-8 (no overlong
// forms, no surrogates, nothing past U+10FFFF) and control characters.
class Utf8Text {
public:
    // The number of code points, or nothing when `text` is not well-formed.
    static std::optional<size_t> CountCodePoints(std::string_view text);
    // A C0 control, DEL or a C1 control (U+0080 to U+009F) anywhere in
    // well-formed `text`. Tab, line feed and carriage return count only when
    // `allowLineBreaks` is false.
    static bool HasControl(std::string_view text, bool allowLineBreaks);
    // The longest start of `text` holding at most `maxCodePoints` code points,
    // never cutting one in half. `text` must be well-formed.
    static std::string_view Head(std::string_view text, size_t maxCodePoints);
    // `text` with every control character (tab and line breaks too) and
    // every byte of a malformed sequence shown as '?', safe to print on a
    // terminal.
    static std::string Printable(std::string_view text);
};

} // namespace pombel::server
