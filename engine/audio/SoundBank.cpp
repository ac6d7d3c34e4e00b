#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioJsonReader.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SfxRecipe.h"
#include "engine/audio/SfxSynth.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace pombel {

namespace {

constexpr const char* CuesKey = "cues";
constexpr const char* TracksKey = "tracks";
constexpr double MillisecondsPerSecond = 1000.0;
// Clips are independent, so start-up renders them on a few threads. Each
// clip is made by one thread alone: the samples do not depend on the count.
constexpr unsigned MaxRenderThreads = 8;

struct SfxEntry {
    std::string name;
    uint64_t seed = 0;
    SfxRecipe recipe;
};

uint64_t NameSeed(std::string_view name) {
    uint64_t hash = 1469598103934665603ull; // FNV-1a: stable across runs and platforms
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Sound bank: cannot open {}", file.string());
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The list under `key` of a data file, or null (with an error) when the text
// is not JSON of that shape.
const nlohmann::json* EntryList(const nlohmann::json& document, const char* key,
                                std::string_view sourceName) {
    if (document.is_discarded()) {
        Log::Error("Sound bank: {} is not valid JSON", sourceName);
        return nullptr;
    }
    if (!document.is_object() || !document.contains(key) || !document[key].is_array()) {
        Log::Error("Sound bank: {} needs a list \"{}\"", sourceName, key);
        return nullptr;
    }
    return &document[key];
}

// Calls make(i) for every i below `count`, spread over worker threads.
template <typename Make> void RenderAll(size_t count, Make&& make) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto threads =
        static_cast<unsigned>(std::min<size_t>({count, hardware, MaxRenderThreads}));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            make(i);
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (auto& worker : workers)
        worker.join();
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
           MillisecondsPerSecond;
}

} // namespace

bool SoundBank::LoadFolder(const std::filesystem::path& audioFolder) {
    const bool sfx = LoadSfxFile(audioFolder / SfxFileName);
    const bool music = LoadMusicFile(audioFolder / MusicFileName);
    return sfx && music;
}

bool SoundBank::LoadSfxFile(const std::filesystem::path& file) {
    std::string text;
    return ReadText(file, text) && AddSfxJson(text, file.filename().string()) >= 0;
}

bool SoundBank::LoadMusicFile(const std::filesystem::path& file) {
    std::string text;
    return ReadText(file, text) && AddMusicJson(text, file.filename().string()) >= 0;
}

int SoundBank::AddSfxJson(std::string_view text, std::string_view sourceName) {
    const auto start = std::chrono::steady_clock::now();
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* cues = EntryList(document, CuesKey, sourceName);
    if (!cues) return -1;

    // Read every entry first: a variant may start from an earlier entry ("base").
    std::vector<SfxEntry> entries;
    for (size_t i = 0; i < cues->size(); ++i) {
        const nlohmann::json& object = (*cues)[i];
        AudioJsonReader reader(object);
        SfxEntry entry;
        reader.String("name", entry.name);
        const std::string label =
            entry.name.empty() ? fmt::format("entry {}", i + 1) : fmt::format("\"{}\"", entry.name);
        if (!reader.Failed() && entry.name.empty()) reader.Fail("has no name");
        std::string base;
        reader.String("base", base);
        if (!reader.Failed() && !base.empty()) {
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [&](const SfxEntry& e) { return e.name == base; });
            if (found == entries.end()) {
                reader.Fail(fmt::format("its base \"{}\" is not an earlier valid entry", base));
            } else {
                entry.recipe = found->recipe;
            }
        }
        entry.seed = NameSeed(entry.name);
        if (const nlohmann::json* seed = reader.Field("seed")) {
            if (seed->is_number_unsigned()) {
                entry.seed = seed->get<uint64_t>();
            } else {
                reader.Fail("\"seed\" must be a whole number from 0");
            }
        }
        ReadSfxRecipe(reader, entry.recipe);
        reader.RejectUnknownKeys();
        if (reader.Failed()) {
            Log::Error("Sound bank: {} cue {}: {}; skipped", sourceName, label, reader.Error());
            continue;
        }
        const bool taken = Contains(entry.name) ||
                           std::any_of(entries.begin(), entries.end(),
                                       [&](const SfxEntry& e) { return e.name == entry.name; });
        if (taken) {
            Log::Error("Sound bank: {} cue {}: the name is already taken; skipped", sourceName,
                       label);
            continue;
        }
        entries.push_back(std::move(entry));
    }

    std::vector<std::optional<AudioClip>> rendered(entries.size());
    RenderAll(entries.size(), [&](size_t i) {
        rendered[i].emplace(Synthesize(entries[i].recipe, entries[i].seed, entries[i].name));
    });
    int added = 0;
    for (auto& clip : rendered) {
        if (Add(std::make_shared<const AudioClip>(std::move(*clip)), sourceName)) ++added;
    }
    Log::Info("Sound bank: rendered {} sound effect{} from {} in {:.1f} ms", added,
              added == 1 ? "" : "s", sourceName, MillisecondsSince(start));
    return added;
}

int SoundBank::AddMusicJson(std::string_view text, std::string_view sourceName) {
    const auto start = std::chrono::steady_clock::now();
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* tracks = EntryList(document, TracksKey, sourceName);
    if (!tracks) return -1;

    std::vector<MusicTrack> valid;
    for (size_t i = 0; i < tracks->size(); ++i) {
        MusicTrack track;
        std::string error;
        if (!ReadMusicTrack((*tracks)[i], track, error)) {
            const std::string label = track.name.empty() ? fmt::format("entry {}", i + 1)
                                                         : fmt::format("\"{}\"", track.name);
            Log::Error("Sound bank: {} track {}: {}; skipped", sourceName, label, error);
            continue;
        }
        const bool taken = Contains(track.name) ||
                           std::any_of(valid.begin(), valid.end(),
                                       [&](const MusicTrack& t) { return t.name == track.name; });
        if (taken) {
            Log::Error("Sound bank: {} track \"{}\": the name is already taken; skipped",
                       sourceName, track.name);
            continue;
        }
        valid.push_back(std::move(track));
    }
    std::vector<std::optional<AudioClip>> rendered(valid.size());
    RenderAll(valid.size(), [&](size_t i) { rendered[i].emplace(ComposeTrack(valid[i])); });
    int added = 0;
    for (auto& clip : rendered) {
        if (Add(std::make_shared<const AudioClip>(std::move(*clip)), sourceName)) ++added;
    }
    Log::Info("Sound bank: rendered {} music track{} from {} in {:.1f} ms", added,
              added == 1 ? "" : "s", sourceName, MillisecondsSince(start));
    return added;
}

bool SoundBank::Add(std::shared_ptr<const AudioClip> clip, std::string_view sourceName) {
    const std::string& name = clip->Name();
    if (clips.contains(name)) {
        Log::Error("Sound bank: {} defines \"{}\" again; the later one is skipped", sourceName,
                   name);
        return false;
    }
    order.push_back(name);
    clips.emplace(name, std::move(clip));
    return true;
}

std::shared_ptr<const AudioClip> SoundBank::Find(std::string_view name) const {
    const auto it = clips.find(name);
    if (it == clips.end()) {
        Log::Error("Sound bank: no clip named \"{}\"", name);
        return nullptr;
    }
    return it->second;
}

bool SoundBank::Contains(std::string_view name) const {
    return clips.find(name) != clips.end();
}

std::vector<std::string> SoundBank::Names() const {
    return order;
}

void SoundBank::Clear() {
    clips.clear();
    order.clear();
}

} // namespace pombel
