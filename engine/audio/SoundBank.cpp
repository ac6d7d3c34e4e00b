/*
 * Turns sound data into named clips in three passes: entries are read and checked in file order,
 * clips are made in parallel, then they are added on the calling thread. MakeClip decides for each
 * clip whether to keep only a length, take it from the cache or render it. The map serves lookups
 * and `order` keeps the load order; Add and Clear change both together. A bad entry costs only
 * itself, while a file of the wrong shape or with too many entries adds nothing.
 */
#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioJsonReader.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SfxRecipe.h"
#include "engine/audio/SfxSynth.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/resources/BakeKey.h"
#include "engine/resources/BakeReader.h"
#include "engine/resources/BakeWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pombel {

namespace {

constexpr const char* CuesKey = "cues";
constexpr const char* TracksKey = "tracks";
constexpr double MillisecondsPerSecond = 1000.0;
// Clips are independent, so start-up renders them on a few threads. Each
// clip is made by one thread alone: the samples do not depend on the count.
constexpr unsigned MaxRenderThreads = 8;

// These go into both the cache entry's name and its key, so changing one stops the clips saved
// under it from being found.
constexpr const char* SfxKind = "sfx";
constexpr const char* MusicKind = "music";

// A cue that has been read but not yet rendered. Only cues that passed every check are collected,
// so a later cue cannot use a rejected one as its base.
struct SfxEntry {
    std::string name;
    uint64_t seed = 0;
    SfxRecipe recipe;
    // The entry's data as parsed, after its base's: all a clip is made from.
    std::string inputs;
};

// Gives a cue without a "seed" its own noise, the same on every start; std::hash promises no such
// stability.
uint64_t NameSeed(std::string_view name) {
    uint64_t hash = 1469598103934665603ull; // FNV-1a: stable across runs and platforms
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, so such names hash alike
        // whether plain char is signed or not.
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
// The list of entries under `key`, at most `limit` long: a file of a
// hundred thousand tiny entries would otherwise hang the start-up. (The
// parse keeps deep nesting: the entry readers never recurse, so a too deep
// entry is skipped alone and the rest load.)
const nlohmann::json* EntryList(const nlohmann::json& document, const char* key, size_t limit,
                                std::string_view sourceName) {
    // The callers parse with exceptions off, so broken text arrives here as a discarded value. The
    // pointer returned at the end points into `document`, which must outlive its use.
    if (document.is_discarded()) {
        Log::Error("Sound bank: {} is not valid JSON", sourceName);
        return nullptr;
    }
    // The order matters: reading a missing key from a const document is undefined, so contains()
    // has to come before the lookup.
    if (!document.is_object() || !document.contains(key) || !document[key].is_array()) {
        Log::Error("Sound bank: {} needs a list \"{}\"", sourceName, key);
        return nullptr;
    }
    if (document[key].size() > limit) {
        Log::Error("Sound bank: {} has {} entries in \"{}\", more than the {} allowed; none "
                   "loaded",
                   sourceName, document[key].size(), key, limit);
        return nullptr;
    }
    return &document[key];
}

// Writes the rate, then the samples. DecodeClip reads them in the same order, so the two must
// change together.
std::vector<uint8_t> EncodeClip(const AudioClip& clip) {
    BakeWriter out;
    out.Reserve(clip.Samples().size() * sizeof(float) + sizeof(int32_t) + sizeof(uint64_t));
    out.Put(static_cast<int32_t>(clip.SampleRate()));
    out.PutArray(std::span<const float>(clip.Samples()));
    return out.Take();
}

// The cached clip, if it has exactly the samples the entry makes.
std::optional<AudioClip> DecodeClip(const std::string& name, size_t sampleCount,
                                    std::span<const uint8_t> payload) {
    BakeReader in(payload);
    int32_t rate = 0;
    std::vector<float> samples;
    // A clip with another rate, another number of samples or bytes left over is refused, and
    // MakeClip then renders it anew.
    if (!in.Get(rate) || rate != AudioSampleRate || !in.GetArray(samples, sampleCount) ||
        samples.size() != sampleCount || !in.AtEnd()) {
        return std::nullopt;
    }
    return AudioClip(name, std::move(samples), rate);
}

// One clip of the bank: only its length when no samples are wanted, else
// from the cache when it holds this very entry, else rendered (and kept).
// Runs on the bank's worker threads: it touches nothing shared but the cache.
template <typename Render>
AudioClip MakeClip(const SoundBankDef& def, const char* kind, const std::string& name,
                   std::string_view inputs, size_t sampleCount, Render&& render,
                   std::atomic<int>& fromCache) {
    // Comes before any use of the cache, so a bank without samples neither reads nor writes it.
    if (!def.makeSamples) return AudioClip::LengthOnly(name, sampleCount);
    const std::string entry = BakeCache::EntryName(kind, name);
    // The key covers what the samples depend on: an edited entry, a new sample rate or a raised
    // BakeVersion gives another key, and the saved clip no longer matches. Anything new that
    // affects the sound must be added here or be part of `inputs`, or stale clips would be played.
    const uint64_t key = BakeKey(SoundBank::BakeVersion)
                             .Add(kind)
                             .Add(name)
                             .AddNumber(AudioSampleRate)
                             .Add(inputs)
                             .Value();
    if (auto saved = def.cache.Read(entry, SoundBank::BakeVersion, key)) {
        if (auto clip = DecodeClip(name, sampleCount, saved->Payload())) {
            ++fromCache;
            return std::move(*clip);
        }
        Log::Info("Bake cache: {} does not hold the clip \"{}\"; rendering it again", entry, name);
    }
    AudioClip clip = render();
    // Reached after a miss as well as after a payload that did not decode, so the next start can
    // find a usable clip.
    def.cache.Write(entry, SoundBank::BakeVersion, key, EncodeClip(clip));
    return clip;
}

// The steady clock keeps a change of the system time out of the measurement.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
           MillisecondsPerSecond;
}

} // namespace

bool SoundBank::LoadFolder(const std::filesystem::path& audioFolder) {
    // Both results are taken before they are combined; joining the calls with && would leave the
    // music unloaded whenever the effects fail.
    const bool sfx = LoadSfxFile(audioFolder / SfxFileName);
    const bool music = LoadMusicFile(audioFolder / MusicFileName);
    return sfx && music;
}

bool SoundBank::LoadSfxFile(const std::filesystem::path& file) {
    std::string text;
    // Zero is a success: a readable file whose entries were all skipped, or whose list is empty,
    // still counts as loaded. Only -1 means failure.
    return ReadText(file, text) && AddSfxJson(text, file.filename().string()) >= 0;
}

bool SoundBank::LoadMusicFile(const std::filesystem::path& file) {
    std::string text;
    return ReadText(file, text) && AddMusicJson(text, file.filename().string()) >= 0;
}

int SoundBank::AddSfxJson(std::string_view text, std::string_view sourceName) {
    const auto start = std::chrono::steady_clock::now();
    // The last argument turns exceptions off; EntryList deals with the discarded value that bad
    // text gives.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* cues = EntryList(document, CuesKey, MaxCues, sourceName);
    if (!cues) return -1;

    // Read every entry first: a variant may start from an earlier entry ("base").
    std::vector<SfxEntry> entries;
    for (size_t i = 0; i < cues->size(); ++i) {
        const nlohmann::json& object = (*cues)[i];
        AudioJsonReader reader(object);
        SfxEntry entry;
        reader.String("name", entry.name);
        // Nameless entries are reported by position, counted from 1, to match how a person counts
        // them in the file.
        const std::string label =
            entry.name.empty() ? fmt::format("entry {}", i + 1) : fmt::format("\"{}\"", entry.name);
        if (!reader.Failed() && entry.name.empty()) reader.Fail("has no name");
        std::string base;
        reader.String("base", base);
        if (!reader.Failed() && !base.empty()) {
            // Searches only this call's entries, so a base must stand earlier in the same text; a
            // cue loaded by a previous call is not found.
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [&](const SfxEntry& e) { return e.name == base; });
            if (found == entries.end()) {
                reader.Fail(fmt::format("its base \"{}\" is not an earlier valid entry", base));
            } else {
                // The base is copied before ReadSfxRecipe runs, so the variant's own fields
                // overwrite it. Its inputs come along too: if C builds on B and B on A, C's inputs
                // hold the data of all three, and an edit to A renders C again.
                entry.recipe = found->recipe;
                entry.inputs = found->inputs;
            }
        }
        // The seed is not taken from the base: a variant without its own "seed" gets one from its
        // own name.
        entry.seed = NameSeed(entry.name);
        if (const nlohmann::json* seed = reader.Field("seed")) {
            // Refuses negative numbers, fractions and strings: -1, 1.5 and "7" all fail.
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
        // Contains() covers clips from earlier loads, the search those of this text. As failed
        // entries were dropped above, a broken cue does not reserve its name for a later valid
        // one.
        const bool taken = Contains(entry.name) ||
                           std::any_of(entries.begin(), entries.end(),
                                       [&](const SfxEntry& e) { return e.name == entry.name; });
        if (taken) {
            Log::Error("Sound bank: {} cue {}: the name is already taken; skipped", sourceName,
                       label);
            continue;
        }
        // dump() writes the parsed data without the file's spacing and with sorted keys, so
        // reformatting the file keeps the cached clips valid. The text includes "seed" when given,
        // and the name that otherwise yields it.
        entry.inputs += object.dump();
        entries.push_back(std::move(entry));
    }

    // One slot per entry, empty until its clip is made. Each task writes only its own slot, so no
    // lock is needed; the cache counter is shared and therefore atomic.
    std::vector<std::optional<AudioClip>> made(entries.size());
    std::atomic<int> fromCache{0};
    ParallelFor(entries.size(), Threads(), [&](size_t i) {
        const SfxEntry& e = entries[i];
        made[i].emplace(MakeClip(
            def, SfxKind, e.name, e.inputs, SynthesizedSampleCount(e.recipe),
            [&] { return Synthesize(e.recipe, e.seed, e.name); }, fromCache));
    });
    int added = 0;
    for (auto& clip : made) {
        // Adding by index makes the load order follow the data and not which thread finished
        // first.
        if (Add(std::make_shared<const AudioClip>(std::move(*clip)), sourceName)) ++added;
    }
    Report("sound effect", sourceName, added, fromCache, MillisecondsSince(start));
    return added;
}

// Works in the same passes as AddSfxJson, but tracks have no bases, so a track's inputs are just
// its own data.
int SoundBank::AddMusicJson(std::string_view text, std::string_view sourceName) {
    const auto start = std::chrono::steady_clock::now();
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* tracks = EntryList(document, TracksKey, MaxTracks, sourceName);
    if (!tracks) return -1;

    std::vector<MusicTrack> valid;
    std::vector<std::string> inputs; // each valid track's data as parsed
    for (size_t i = 0; i < tracks->size(); ++i) {
        MusicTrack track;
        std::string error;
        if (!ReadMusicTrack((*tracks)[i], track, error)) {
            // A failed read may still have got as far as the name, which then makes the better
            // label.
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
        // Must stay paired with the push above: index i picks both the track and its inputs when
        // the clips are made.
        inputs.push_back((*tracks)[i].dump());
    }
    std::vector<std::optional<AudioClip>> made(valid.size());
    std::atomic<int> fromCache{0};
    ParallelFor(valid.size(), Threads(), [&](size_t i) {
        const MusicTrack& track = valid[i];
        // The count must equal what ComposeTrack really produces. If they differed, DecodeClip
        // would refuse the saved clip on every start, and the track would be composed each time.
        // The same holds for the sound effects.
        made[i].emplace(MakeClip(
            def, MusicKind, track.name, inputs[i], ComposedSampleCount(track),
            [&] { return ComposeTrack(track); }, fromCache));
    });
    int added = 0;
    for (auto& clip : made) {
        if (Add(std::make_shared<const AudioClip>(std::move(*clip)), sourceName)) ++added;
    }
    Report("music track", sourceName, added, fromCache, MillisecondsSince(start));
    return added;
}

unsigned SoundBank::Threads() const {
    // Lengths cost next to nothing; threads would cost more than they save.
    return def.makeSamples ? MaxRenderThreads : 1;
}

void SoundBank::Report(std::string_view what, std::string_view sourceName, int added, int fromCache,
                       double milliseconds) const {
    const char* plural = added == 1 ? "" : "s";
    if (!def.makeSamples) {
        Log::Info("Sound bank: {} {}{} from {} in {:.1f} ms (lengths only, no samples)", added,
                  what, plural, sourceName, milliseconds);
    } else {
        // The rendered count is what remains: 40 added with 38 from the cache reports 2 rendered.
        Log::Info("Sound bank: {} {}{} from {} in {:.1f} ms ({} rendered, {} from the bake cache)",
                  added, what, plural, sourceName, milliseconds, added - fromCache, fromCache);
    }
}

bool SoundBank::Add(std::shared_ptr<const AudioClip> clip, std::string_view sourceName) {
    // This refers into the clip itself. It stays valid below because moving the pointer into the
    // map keeps the clip alive.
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

// A miss is logged as an error, so use Contains() to ask whether a name exists. The map's
// std::less<> lets both search by string_view without building a string.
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
    // Drops only the bank's share of each clip; one still held elsewhere lives on. The names are
    // free to be loaded again.
    clips.clear();
    order.clear();
}

} // namespace pombel
