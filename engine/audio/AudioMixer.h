#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/MixerSnapshot.h"

namespace pombel {

struct AudioMixerGroupDef {
    std::string name;
    std::string parent = "Master";
    float volume = 1.0f; // linear, 0..1
};

// Named groups in a tree under "Master" and the snapshots that set their
// volumes. A sound's loudness is its source volume times the volume of its
// group and of every group above it. Transitions interpolate the group
// volumes linearly and advance only through Advance(), which the audio
// system feeds with unscaled time: a fade keeps going while the game is
// paused at time scale 0.
class AudioMixer {
public:
    static constexpr const char* MasterGroup = "Master";
    // Limits on what a mixer file may hold; lookups are by name in a list.
    static constexpr size_t MaxGroups = 64;
    static constexpr size_t MaxSnapshots = 64;

    AudioMixer();

    bool AddGroup(const AudioMixerGroupDef& def);
    bool HasGroup(std::string_view name) const;
    std::vector<std::string> GroupNames() const;
    // The group's own volume, and its volume times every parent's. An unknown
    // group reads as 0 (and logs an error).
    float GroupVolume(std::string_view name) const;
    float EffectiveVolume(std::string_view name) const;
    // Sets one group at once, ending any transition of that group.
    bool SetGroupVolume(std::string_view name, float volume);

    bool AddSnapshot(MixerSnapshot snapshot);
    const MixerSnapshot* FindSnapshot(std::string_view name) const;
    // Moves every group the snapshot names from its current volume to the
    // snapshot's over `seconds` (at once when 0). A transition started during
    // another one starts from wherever the first had got to.
    void TransitionTo(const MixerSnapshot& snapshot, float seconds);
    bool TransitionTo(std::string_view snapshotName, float seconds);
    bool IsTransitioning() const { return transitionDuration > 0.0f; }
    const std::string& CurrentSnapshot() const { return currentSnapshot; } // last one asked for

    void Advance(float unscaledSeconds);

    // Groups, snapshots and the starting snapshot from data (mixer.json):
    // {"groups": [{"name", "parent", "volume"}], "snapshots": [{"name",
    // "volumes": {group: volume}}], "startSnapshot": name}. Bad entries are
    // logged and skipped; returns false when the text is unusable.
    bool LoadJson(const nlohmann::json& document, std::string_view sourceName);
    bool LoadFile(const std::filesystem::path& file);

private:
    struct Group {
        std::string name;
        int parent = -1;
        float volume = 1.0f;
        float from = 1.0f;   // volume when the running transition began
        float target = 1.0f; // volume the running transition ends on
        bool fading = false;
    };

    static const nlohmann::json* ListOf(const nlohmann::json& document, const char* key,
                                        size_t limit, std::string_view sourceName);
    int IndexOf(std::string_view name) const;
    void ApplyTransition();

    std::vector<Group> groups;
    std::vector<MixerSnapshot> snapshots;
    std::string currentSnapshot;
    float transitionElapsed = 0.0f;
    float transitionDuration = 0.0f;
};

} // namespace pombel
