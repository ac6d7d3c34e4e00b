#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/resources/BakeCache.h"

namespace pombel {

struct SoundBankDef {
    // False: clips keep only their lengths (nothing will hear them).
    bool makeSamples = true;
    // Where rendered clips are kept between runs; none by default.
    BakeCache cache;
};

// Every clip the game plays, made at start-up from data: the sound effect
// recipes (sfx.json) and the music tracks (music.json). Each clip is a pure
// function of its data entry, so with a bake cache a later start reads the
// samples back instead of rendering them; the clips are the same either way.
// Clips are shared: a source may keep playing one after the bank is gone.
class SoundBank {
public:
    static constexpr const char* SfxFileName = "sfx.json";
    static constexpr const char* MusicFileName = "music.json";
    // A file with more entries than this is refused whole (the game has 40
    // cues and 4 tracks; a giant file would hang the start-up).
    static constexpr size_t MaxCues = 1024;
    static constexpr size_t MaxTracks = 64;
    // Bump when synthesis, composition or the recipe and track readers
    // change what a data entry sounds like: older cached clips are then
    // rendered again.
    static constexpr uint32_t BakeVersion = 1;

    SoundBank() = default;
    explicit SoundBank(SoundBankDef def) : def(std::move(def)) {}

    // Loads <folder>/sfx.json and <folder>/music.json. Returns false when a
    // file cannot be read or parsed at all; bad entries are logged and skipped.
    bool LoadFolder(const std::filesystem::path& audioFolder);
    bool LoadSfxFile(const std::filesystem::path& file);
    bool LoadMusicFile(const std::filesystem::path& file);
    // The same from text; `sourceName` names the text in error messages.
    // Return the number of clips added, or -1 when the text is not valid JSON
    // of the expected shape.
    int AddSfxJson(std::string_view text, std::string_view sourceName);
    int AddMusicJson(std::string_view text, std::string_view sourceName);

    // The clip of that cue or track, or null (with an error naming it).
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::vector<std::string> Names() const; // in load order
    size_t Count() const { return order.size(); }
    void Clear();

private:
    bool Add(std::shared_ptr<const AudioClip> clip, std::string_view sourceName);
    unsigned Threads() const;
    void Report(std::string_view what, std::string_view sourceName, int added, int fromCache,
                double milliseconds) const;

    SoundBankDef def;

    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::vector<std::string> order;
};

} // namespace pombel
