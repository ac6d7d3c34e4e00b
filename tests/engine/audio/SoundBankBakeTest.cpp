// The sound bank through the bake cache, and clips that keep only their
// lengths when nothing will hear them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/BakeDamage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

const fs::path AudioFolder = fs::path(POMBEL_SOURCE_DIR) / "resources" / "Audio";

// Two cues, one a variant of the other, a noisy one, and a short loop.
std::string Sfx(int beepFrequency = 600) {
    // The frequency goes into Beep's entry alone. Beep2 takes it over through its base, so
    // changing this one number edits two cues and leaves Hiss as it was.
    return R"({"cues": [{"name": "Beep", "frequency": )" + std::to_string(beepFrequency) +
           R"(}, {"name": "Beep2", "base": "Beep", "duty": 0.25},
                {"name": "Hiss", "noise": 0.8, "decay": 0.05}]})";
}
// The bar holds 16 steps, a note name or a dot for each.
const std::string Music = R"({"tracks": [{"name": "Loop", "bars": 1, "tempo": 240,
    "instruments": [{"name": "lead"}],
    "parts": [{"instrument": "lead", "bars": ["C4 . . . E4 . . . G4 . . . C5 . . ."]}]}]})";

// Builds a bank from the three cues and one track above. The checks are EXPECT and not ASSERT
// because a fatal assertion needs a function that returns void.
SoundBank SmallBank(const BakeCache& cache, int beepFrequency = 600) {
    SoundBank bank(SoundBankDef{.cache = cache});
    EXPECT_EQ(bank.AddSfxJson(Sfx(beepFrequency), "sfx.json"), 3);
    EXPECT_EQ(bank.AddMusicJson(Music, "music.json"), 1);
    return bank;
}

void ExpectSameClips(const SoundBank& a, const SoundBank& b) {
    // Equal name lists are required first, so that each name looked up below exists in both banks.
    // A failure here leaves this helper but not the test that called it.
    ASSERT_EQ(a.Names(), b.Names());
    for (const std::string& name : a.Names()) {
        const auto x = a.Find(name), y = b.Find(name);
        EXPECT_EQ(x->SampleRate(), y->SampleRate()) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the clip's name instead of two
        // long lists of samples.
        EXPECT_TRUE(x->Samples() == y->Samples()) << name << ": the samples differ";
    }
}

// Finds a clip's file through BakeCache's own naming, so the tests hold no copy of the path
// scheme. The kind is "sfx" for cues and "music" for tracks.
fs::path EntryFile(const fs::path& folder, const char* kind, const char* clip) {
    return BakeCache(folder).EntryPath(BakeCache::EntryName(kind, clip));
}

TEST(SoundBankBake, AColdAndAWarmStartGiveTheSameClips) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    SoundBank cold(SoundBankDef{.cache = cache});
    ASSERT_TRUE(cold.LoadFolder(AudioFolder));
    // One cache file per clip, cues and tracks alike.
    EXPECT_EQ(test::BakeFiles(folder.Path()).size(), cold.Count());

    // Starts capturing after the cold load, so the messages checked below come from the warm one.
    LogCapture log;
    SoundBank warm(SoundBankDef{.cache = cache});
    ASSERT_TRUE(warm.LoadFolder(AudioFolder));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "(0 rendered, 40 from the bake cache)"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "(0 rendered, 4 from the bake cache)"));
    ExpectSameClips(cold, warm);
    // Two cached banks could agree and both be wrong, so the warm one is also held against a bank
    // that was given no cache.
    SoundBank uncached;
    uncached.LoadFolder(AudioFolder);
    ExpectSameClips(uncached, warm);
}

TEST(SoundBankBake, AnEditedEntryAndItsVariantsAreRenderedAgain) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    const SoundBank before = SmallBank(cache);
    LogCapture log;
    const SoundBank after = SmallBank(cache, 650);
    // Beep changed, and Beep2 starts from it; Hiss is read back.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "(2 rendered, 1 from the bake cache)"));
    EXPECT_NE(before.Find("Beep")->Samples(), after.Find("Beep")->Samples());
    EXPECT_NE(before.Find("Beep2")->Samples(), after.Find("Beep2")->Samples());
    // The mix of rendered and cached clips must equal a bank built from the edited text without
    // this folder.
    ExpectSameClips(SmallBank(BakeCache(), 650), after);
}

// Runs once for each kind of damage that test::BakeDamages lists. A damage is a name and a
// function that spoils the file at a given path.
class DamagedClipEntry : public ::testing::TestWithParam<test::BakeDamage> {};

TEST_P(DamagedClipEntry, IsRenderedAgainAndRewritten) {
    test::TempFolder folder;
    const BakeCache cache(folder.Path());
    const SoundBank clean = SmallBank(cache);
    const fs::path beep = EntryFile(folder.Path(), "sfx", "Beep");
    const fs::path loop = EntryFile(folder.Path(), "music", "Loop");
    // The good bytes are read before the damage is done, to compare with what the rebuild writes.
    // That works because the same entry has to bake to the same bytes each time.
    const std::string beepBytes = test::ReadBytes(beep), loopBytes = test::ReadBytes(loop);
    GetParam().apply(beep);
    GetParam().apply(loop);

    LogCapture log;
    const SoundBank rebuilt = SmallBank(cache);
    // The cues and the tracks report separately: Beep is rendered while Beep2 and Hiss are read
    // back, and the single track is rendered with nothing left to read.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "(1 rendered, 2 from the bake cache)"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "(1 rendered, 0 from the bake cache)"));
    ExpectSameClips(clean, rebuilt);
    EXPECT_TRUE(test::ReadBytes(beep) == beepBytes) << "the cue's entry was not rewritten";
    EXPECT_TRUE(test::ReadBytes(loop) == loopBytes) << "the track's entry was not rewritten";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedClipEntry, ::testing::ValuesIn(test::BakeDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundBankBake, AnUnwritableCacheFolderStillGivesEveryClip) {
    test::TempFolder folder;
    // The cache folder is placed beneath a regular file, so it cannot be created whatever rights
    // the user running the test has.
    const BakeCache cache(folder.Write("file", "x") / "cache");
    LogCapture log;
    const SoundBank bank = SmallBank(cache);
    // Four clips fail to be stored, but the message must appear once and below the level of a
    // warning.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const LogEntry& e) {
                                return e.text.find("cannot write to") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    ExpectSameClips(SmallBank(BakeCache()), bank);
}

TEST(SoundBankBake, WithoutSamplesEveryClipKeepsItsNameAndLengthAndNothingIsCached) {
    test::TempFolder folder;
    // A cache folder is passed on purpose: the check at the end shows that clips without samples
    // leave no entries in it.
    SoundBank lengths(SoundBankDef{.makeSamples = false, .cache = BakeCache(folder.Path())});
    ASSERT_TRUE(lengths.LoadFolder(AudioFolder));
    SoundBank full;
    ASSERT_TRUE(full.LoadFolder(AudioFolder));
    ASSERT_EQ(lengths.Names(), full.Names());
    for (const std::string& name : full.Names()) {
        const auto clip = lengths.Find(name);
        EXPECT_FALSE(clip->HasSamples()) << name;
        EXPECT_TRUE(clip->Samples().empty()) << name;
        // Length and sample count must match the rendered clip exactly, since playback timing
        // relies on them when there are no samples.
        EXPECT_EQ(clip->SampleCount(), full.Find(name)->SampleCount()) << name;
        EXPECT_EQ(clip->Length(), full.Find(name)->Length()) << name;
    }
    EXPECT_TRUE(test::BakeFiles(folder.Path()).empty());
}

TEST(SoundBankBake, AWorldThatHearsNothingGetsLengthsAndCuesStillLastTheirLength) {
    World world(7);
    auto made = std::make_unique<NullAudioBackend>();
    // Keeps a reference for the checks below, since the move hands ownership of the backend to the
    // audio system.
    NullAudioBackend& backend = *made;
    AudioSystem& audio = InstallAudio(world, std::move(made));
    const auto go = Sounds(world).Find("Go");
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->HasSamples());
    // Longer than a few frames, so the cue must still be playing after the single step below.
    ASSERT_GT(go->Length(), 0.1f);

    AudioSource cues(audio);
    cues.PlayOneShot(go);
    test::StepFrames(world, 1);
    EXPECT_EQ(backend.CountPlaying("Go"), 1u);
    EXPECT_EQ(backend.History().back().clip, "Go");
    // The cast drops the fraction of a frame, and the 2 covers that and one frame more. A length
    // of 0.11 s at 60 frames a second gives 6.6, cut to 6, so 8 frames are run.
    test::StepFrames(world, static_cast<int>(go->Length() / test::FrameStep) + 2);
    EXPECT_EQ(backend.CountPlaying("Go"), 0u);
}

} // namespace
} // namespace pombel
