// music.json as the sound bank reads it: every track, and the short ones
// composed (a long render says nothing new and slows the search).
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/core/JsonText.h"
#include "fuzz/FuzzInput.h"

using namespace pombel;

namespace {
constexpr double MaxComposedSeconds = 0.5;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JsonParseResult parsed = JsonText::Parse(fuzz::Text(data, size));
    if (!parsed.Ok() || !parsed.document.is_object()) return 0;
    const auto tracks = parsed.document.find("tracks");
    if (tracks == parsed.document.end() || !tracks->is_array()) return 0;
    for (const nlohmann::json& entry : *tracks) {
        MusicTrack track;
        std::string error;
        if (ReadMusicTrack(entry, track, error) && track.Length() <= MaxComposedSeconds)
            ComposeTrack(track);
    }
    return 0;
}
