#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/Recording.h"

namespace pombel {

// Where a recording's text went wrong: the 1-based line and why.
struct RecordingProblem {
    int line = 0;
    std::string message;
};

// The text form of a recording (docs/replay-format.md): a header line, the
// saved game, one line per frame event, a final line with the frame count.
// Every line ends with a newline. Names and texts are written with
// percent escapes, so no field ever holds a space; numbers are written so
// that reading them gives back the same bits.
class RecordingFormat {
public:
    static constexpr const char* Name = "pombel-replay";
    static constexpr int Version = 1;
    // Larger files are refused before they are read.
    static constexpr size_t MaxFileBytes = 256u << 20;

    static std::string HeaderLine(const RecordingHeader& header);
    static std::string SaveLine(const StoreEntry& entry);
    static std::string EventLine(const RecordedEvent& event);
    static std::string FramesLine(int frames);
    static std::string Write(const Recording& recording);

    // The whole recording, or nothing with `problem` naming the first line
    // that is not as the format says (a cut-off file names its last line).
    static std::optional<Recording> Parse(std::string_view text, RecordingProblem& problem);

    // A name or text as one field: letters, digits and "-._~()" stay, every
    // other byte becomes %XX; the empty text is "%%".
    static std::string Escape(std::string_view text);
    // False for a stray or unfinished escape.
    static bool Unescape(std::string_view field, std::string& text);
};

} // namespace pombel
