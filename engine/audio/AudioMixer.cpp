/*
 * Holds a tree of volume groups and fades them between named snapshots. Groups refer to their
 * parent by index into one list, and a group's effective level is the product of the volumes up to
 * the root. TransitionTo sets a start and a target for the groups, Advance moves the clock and
 * ApplyTransition writes the volumes, while SetGroupVolume takes a single group out of a running
 * fade. LoadJson fills the mixer through the same AddGroup, AddSnapshot and TransitionTo that code
 * can call, so their checks hold for both.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace pombel {

AudioMixer::AudioMixer() {
    // The root has to exist before the first AddGroup, which refuses a group whose parent isn't in
    // the list yet.
    groups.push_back(Group{MasterGroup});
}

int AudioMixer::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AudioMixer::AddGroup(const AudioMixerGroupDef& def) {
    if (def.name.empty()) {
        Log::Error("Audio mixer: a group needs a name");
        return false;
    }
    if (IndexOf(def.name) >= 0) {
        Log::Error("Audio mixer: the group \"{}\" exists already", def.name);
        return false;
    }
    // Looked up before the new group is stored, so a group can't name itself or a later one as its
    // parent. A parent's index is therefore lower than its child's, and no cycle can form.
    const int parent = IndexOf(def.parent);
    if (parent < 0) {
        Log::Error("Audio mixer: the group \"{}\" names an unknown parent \"{}\"", def.name,
                   def.parent);
        return false;
    }
    Group group{def.name, parent, std::clamp(def.volume, 0.0f, 1.0f)};
    group.from = group.target = group.volume;
    groups.push_back(std::move(group));
    return true;
}

bool AudioMixer::HasGroup(std::string_view name) const {
    return IndexOf(name) >= 0;
}

std::vector<std::string> AudioMixer::GroupNames() const {
    std::vector<std::string> names;
    for (const auto& group : groups)
        names.push_back(group.name);
    return names;
}

// The group's own setting, without its parents. An unknown name logs an error and reads as
// silence.
float AudioMixer::GroupVolume(std::string_view name) const {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Audio mixer: no group named \"{}\"", name);
        return 0.0f;
    }
    return groups[static_cast<size_t>(index)].volume;
}

float AudioMixer::EffectiveVolume(std::string_view name) const {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Audio mixer: no group named \"{}\"", name);
        return 0.0f;
    }
    float volume = 1.0f;
    // Parents are always added before their children, so this walk ends at Master.
    for (; index >= 0; index = groups[static_cast<size_t>(index)].parent) {
        // With Master at 0.5, a child at 0.8 and a grandchild at 0.5, the grandchild comes out at
        // 0.2.
        volume *= groups[static_cast<size_t>(index)].volume;
    }
    return volume;
}

bool AudioMixer::SetGroupVolume(std::string_view name, float volume) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Audio mixer: no group named \"{}\"", name);
        return false;
    }
    Group& group = groups[static_cast<size_t>(index)];
    // Moving all three values and clearing `fading` takes the group out of a running transition;
    // otherwise the next Advance would overwrite the volume set here. Other groups go on fading.
    group.volume = group.from = group.target = std::clamp(volume, 0.0f, 1.0f);
    group.fading = false;
    return true;
}

bool AudioMixer::AddSnapshot(MixerSnapshot snapshot) {
    if (snapshot.name.empty()) {
        Log::Error("Audio mixer: a snapshot needs a name");
        return false;
    }
    if (FindSnapshot(snapshot.name)) {
        Log::Error("Audio mixer: the snapshot \"{}\" exists already", snapshot.name);
        return false;
    }
    // One unknown group refuses the whole snapshot, so the groups must be added first. The
    // snapshot was passed by value, so clamping doesn't touch the caller's variable.
    for (auto& [group, volume] : snapshot.volumes) {
        if (IndexOf(group) < 0) {
            Log::Error("Audio mixer: the snapshot \"{}\" names an unknown group \"{}\"",
                       snapshot.name, group);
            return false;
        }
        volume = std::clamp(volume, 0.0f, 1.0f);
    }
    snapshots.push_back(std::move(snapshot));
    return true;
}

// The pointer leads into the mixer's own list, to which AddSnapshot appends: use it at once rather
// than keep it.
const MixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : snapshots) {
        if (snapshot.name == name) return &snapshot;
    }
    return nullptr;
}

void AudioMixer::TransitionTo(const MixerSnapshot& snapshot, float seconds) {
    currentSnapshot = snapshot.name;
    // Every group first stops where it is, so a group the new snapshot doesn't name keeps its
    // present volume even if it was in mid-fade. One caught halfway from 1 to 0 stays at 0.5.
    // Starting from the present volume also avoids a jump when one transition interrupts another.
    for (auto& group : groups) {
        group.from = group.volume;
        group.target = group.volume;
        group.fading = false;
    }
    for (const auto& [name, volume] : snapshot.volumes) {
        const int index = IndexOf(name);
        if (index < 0) continue; // checked when the snapshot was added
        Group& group = groups[static_cast<size_t>(index)];
        group.target = std::clamp(volume, 0.0f, 1.0f);
        group.fading = true;
    }
    transitionElapsed = 0.0f;
    transitionDuration = std::max(seconds, 0.0f);
    // With no time to fade over, the targets are applied right here instead of waiting for an
    // Advance. Negative seconds end up here too.
    if (transitionDuration == 0.0f) ApplyTransition();
}

bool AudioMixer::TransitionTo(std::string_view snapshotName, float seconds) {
    const MixerSnapshot* snapshot = FindSnapshot(snapshotName);
    if (!snapshot) {
        Log::Error("Audio mixer: no snapshot named \"{}\"", snapshotName);
        return false;
    }
    TransitionTo(*snapshot, seconds);
    return true;
}

void AudioMixer::Advance(float unscaledSeconds) {
    if (!IsTransitioning()) return;
    // A negative step counts as zero, so a fade can't run backwards.
    transitionElapsed += std::max(unscaledSeconds, 0.0f);
    ApplyTransition();
}

void AudioMixer::ApplyTransition() {
    const bool done = transitionDuration <= 0.0f || transitionElapsed >= transitionDuration;
    const float t = done ? 1.0f : transitionElapsed / transitionDuration;
    for (auto& group : groups) {
        if (!group.fading) continue;
        group.volume = group.from + (group.target - group.from) * t;
        if (done) group.fading = false;
    }
    if (done) transitionDuration = 0.0f;
}

// A list under `key` of the mixer file: null when absent, and an error when
// it is something else or longer than `limit`.
const nlohmann::json* AudioMixer::ListOf(const nlohmann::json& document, const char* key,
                                         size_t limit, std::string_view sourceName) {
    const auto it = document.find(key);
    if (it == document.end()) return nullptr;
    if (!it->is_array() || it->size() > limit) {
        Log::Error("Audio mixer: {} \"{}\" must be a list of at most {} entries; ignored",
                   sourceName, key, limit);
        return nullptr;
    }
    return &*it;
}

// The order matters: snapshots are checked against the groups, and the start snapshot is looked up
// among the snapshots. A bad entry is logged and skipped while the rest still loads, so true means
// only that the document was an object, not that all of it was used.
bool AudioMixer::LoadJson(const nlohmann::json& document, std::string_view sourceName) {
    if (!document.is_object()) {
        Log::Error("Audio mixer: {} is not a JSON object", sourceName);
        return false;
    }
    if (const nlohmann::json* list = ListOf(document, "groups", MaxGroups, sourceName)) {
        // Entries are added in file order, so a parent must be listed before its children. If a
        // parent is skipped, its children are refused too, for naming an unknown group.
        for (size_t i = 0; i < list->size(); ++i) {
            JsonFields reader((*list)[i]);
            AudioMixerGroupDef def;
            reader.String("name", def.name);
            reader.String("parent", def.parent);
            reader.Float("volume", def.volume, 0.0f, 1.0f);
            reader.RejectUnknownKeys();
            if (reader.Failed()) {
                Log::Error("Audio mixer: {} group {}: {}; skipped", sourceName, i + 1,
                           reader.Error());
                continue;
            }
            AddGroup(def);
        }
    }
    if (const nlohmann::json* list = ListOf(document, "snapshots", MaxSnapshots, sourceName)) {
        for (size_t i = 0; i < list->size(); ++i) {
            JsonFields reader((*list)[i]);
            MixerSnapshot snapshot;
            reader.String("name", snapshot.name);
            if (const nlohmann::json* volumes = reader.Field("volumes")) {
                if (!volumes->is_object() || volumes->size() > MaxGroups) {
                    reader.Fail("\"volumes\" must map group names to volumes");
                } else {
                    for (const auto& [group, volume] : volumes->items()) {
                        const auto level = JsonFields::ToFloat(volume, 0.0f, 1.0f);
                        if (!level) {
                            reader.Fail(fmt::format(
                                "the volume of \"{}\" must be a number from 0 to 1", group));
                            // Leaves only the loop over the volumes; the failure recorded above
                            // then drops the whole snapshot, including the levels already
                            // collected.
                            break;
                        }
                        snapshot.volumes.emplace_back(group, *level);
                    }
                }
            }
            reader.RejectUnknownKeys();
            if (reader.Failed()) {
                Log::Error("Audio mixer: {} snapshot {}: {}; skipped", sourceName, i + 1,
                           reader.Error());
                continue;
            }
            AddSnapshot(std::move(snapshot));
        }
    }
    if (const auto it = document.find("startSnapshot"); it != document.end()) {
        // The type test comes first because get would throw on a value that isn't text. Zero
        // seconds puts the volumes in place at once, without a fade. An unknown name is logged
        // twice, by TransitionTo and below, but doesn't fail the load.
        if (!it->is_string() || !TransitionTo(it->get<std::string>(), 0.0f)) {
            Log::Error("Audio mixer: {} has an unusable \"startSnapshot\" {}", sourceName,
                       JsonText::Brief(*it));
        }
    }
    return true;
}

bool AudioMixer::LoadFile(const std::filesystem::path& file) {
    const JsonParseResult parsed = JsonText::ReadFile(file);
    if (!parsed.Ok()) {
        Log::Error("Audio mixer: {} is not usable JSON ({})", file.string(), parsed.error);
        return false;
    }
    // Messages about the content carry just the file name, without its folder.
    return LoadJson(parsed.document, file.filename().string());
}

} // namespace pombel
