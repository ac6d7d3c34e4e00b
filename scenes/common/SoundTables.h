#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pombel {

// The sound manager's tables as resources/Audio/cues.json writes them: each
// cue's name and one-shot volume scale, the arena music and the menu music,
// by clip name (the clips come from the sound bank afterwards).
struct SoundTables {
    struct Cue {
        std::string name;
        float volume = 1.0f; // one-shot scale, MinCueVolume..MaxCueVolume
    };

    static constexpr float MinCueVolume = 0.0f;
    static constexpr float MaxCueVolume = 1.0f;

    std::vector<Cue> cues;
    std::vector<std::string> levelMusic;
    std::string menuMusic;

    // Never throws. Each problem is one logged error naming `source` and the
    // entry: a cue without a usable name is skipped, a bad volume falls back
    // to 1, a music entry that is not a text is skipped; a document that is
    // not an object gives empty tables.
    static SoundTables Read(const nlohmann::json& document, std::string_view source);
};

} // namespace pombel
