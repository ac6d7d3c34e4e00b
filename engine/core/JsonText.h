#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pombel {

// What reading a JSON text gave: the document, or why there is none.
struct JsonParseResult {
    nlohmann::json document; // null when the text was refused
    // Empty on success; otherwise where and why ("parse error at line 3,
    // column 7: number out of range"), never quoting the text itself (it may
    // hold a secret).
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Parses JSON from outside the program (the player's files, data files) so
// that nothing in it can crash the game: syntax errors, numbers that overflow
// a double, ill-formed UTF-8, and nesting deeper than MaxDepth all come back
// as an error instead of an exception, and too deep a document is refused
// while it is read, before anything walks it (copies, dumps and recursive
// readers would run out of stack on a few thousand levels). A UTF-8 byte
// order mark in front is skipped.
class JsonText {
public:
    static constexpr int MaxDepth = 64;
    static constexpr std::uintmax_t MaxFileBytes = 4u << 20;
    // Strings longer than this are not quoted in full by Brief.
    static constexpr size_t BriefLength = 40;

    static JsonParseResult Parse(std::string_view text);
    // Reads and parses a file; a missing, unreadable or larger than
    // MaxFileBytes file is an error too.
    static JsonParseResult ReadFile(const std::filesystem::path& file);

    // A short, flat description of a value for error messages: the value
    // itself for numbers, literals and short texts, else its kind. Unlike
    // dump() it never walks into lists or objects.
    static std::string Brief(const nlohmann::json& value);
};

} // namespace pombel
