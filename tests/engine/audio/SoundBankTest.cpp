/*
 * Checks the sound bank in two ways. The game's own audio folder is loaded once and its clips are
 * measured for presence, loudness, length, loop seams and pitch movement. Small JSON texts written
 * in the tests then show how bad entries and unusable files are treated: a bad entry is skipped
 * with an error that names it, while an unusable file loads nothing. LogCapture ties the two
 * together, since the errors logged are part of what is tested.
 */
#include "engine/audio/SoundBank.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pombel {
namespace {

const std::filesystem::path AudioFolder =
    std::filesystem::path(POMBEL_SOURCE_DIR) / "resources" / "Audio";

// Every cue the game plays: numbered cues are the prefix and 1..count.
std::vector<std::string> GameCueNames() {
    // A count of 0 stands for a cue with no number, kept under its plain name. {"Equip", 4} gives
    // Equip1 to Equip4. The 17 plain names and 23 numbered ones make the 40 expected below.
    const std::pair<const char*, int> table[] = {
        {"UIClick", 0},
        {"Go", 0},
        {"Swing", 5},
        {"MonsterHit", 5},
        {"Stunned", 4},
        {"BonusExpItem", 5},
        {"InvulnerabilityItem", 0},
        {"SpeedBoostItem", 0},
        {"GameWon", 0},
        {"GameLost", 0},
        {"SliderSound", 0},
        {"LevelUp", 0},
        {"UnlockPopupShow", 0},
        {"UnlockPopupOk", 0},
        {"Coins78000", 0},
        {"Equip", 4},
        {"ItemPurchase", 0},
        {"Error", 0},
        {"Coins12500", 0},
        {"Coins27500", 0},
        {"Coins170000", 0},
        {"IAPPurchase", 0},
    };
    std::vector<std::string> names;
    for (const auto& [prefix, count] : table) {
        if (count == 0) names.emplace_back(prefix);
        for (int i = 1; i <= count; ++i)
            names.push_back(prefix + std::to_string(i));
    }
    return names;
}

const std::vector<std::string> MusicNames = {"Menu", "Forest", "Desert", "Dungeon"};

// Loads the game's folder once for the whole suite, because rendering it for each test would be
// slow. The tests share the bank, so they must only read from it.
class GameSoundBank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bank = new SoundBank();
        // The capture ends with this function, so the error count is saved for the test that
        // checks it later.
        LogCapture log;
        loaded = bank->LoadFolder(AudioFolder);
        errors = log.Count(LogLevel::Error);
    }
    static void TearDownTestSuite() { delete bank; }

    static SoundBank* bank;
    static bool loaded;
    static size_t errors;
};

// Static members that are not inline need a definition outside the class.
SoundBank* GameSoundBank::bank = nullptr;
bool GameSoundBank::loaded = false;
size_t GameSoundBank::errors = 0;

TEST_F(GameSoundBank, LoadsCleanlyWithEveryCueAndEveryTrack) {
    EXPECT_TRUE(loaded);
    EXPECT_EQ(errors, 0u);
    const std::vector<std::string> cues = GameCueNames();
    EXPECT_EQ(cues.size(), 40u);
    for (const auto& name : cues)
        EXPECT_TRUE(bank->Contains(name)) << name;
    for (const auto& name : MusicNames)
        EXPECT_TRUE(bank->Contains(name)) << name;
    // Catches clips that nobody listed: the bank must hold exactly the 40 cues and 4 tracks, so a
    // new sound has to be added to the lists above as well.
    EXPECT_EQ(bank->Count(), cues.size() + MusicNames.size());
}

TEST_F(GameSoundBank, EveryClipIsAudibleAndWithinFullScale) {
    for (const auto& name : bank->Names()) {
        const auto clip = bank->Find(name);
        ASSERT_TRUE(clip) << name;
        ASSERT_GT(clip->SampleCount(), 0u) << name;
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : clip->Samples()) {
            ASSERT_LE(std::abs(s), 1.0f) << name;
            peak = std::max(peak, std::abs(s));
            // Summed as double, since a track has a great many samples and small squares would get
            // lost in a float total.
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 0.2f) << name;
        // Root mean square level, which a lone spike cannot pass: one sample of 0.5 among 10000
        // silent ones has a good peak but a level of just 0.005.
        EXPECT_GT(std::sqrt(energy / clip->SampleCount()), 0.02) << name;
        // Effects are short; nothing clips hard.
        if (std::find(MusicNames.begin(), MusicNames.end(), name) == MusicNames.end()) {
            EXPECT_LT(clip->Length(), 1.5f) << name;
            // Stricter than the limit of 1.0 above: a peak at or near full scale suggests that the
            // effect was cut off there.
            EXPECT_LT(peak, 0.99f) << name;
        }
    }
}

TEST_F(GameSoundBank, NumberedVariantsDifferFromEachOther) {
    const char* groups[][5] = {
        {"Swing1", "Swing2", "Swing3", "Swing4", "Swing5"},
        {"MonsterHit1", "MonsterHit2", "MonsterHit3", "MonsterHit4", "MonsterHit5"},
        {"BonusExpItem1", "BonusExpItem2", "BonusExpItem3", "BonusExpItem4", "BonusExpItem5"}};
    for (const auto& group : groups) {
        for (int a = 0; a < 5; ++a) {
            // Starting at a + 1 compares each pair once and no clip with itself, which makes 10
            // pairs per group.
            for (int b = a + 1; b < 5; ++b) {
                EXPECT_NE(bank->Find(group[a])->Samples(), bank->Find(group[b])->Samples())
                    << group[a] << " vs " << group[b];
            }
        }
    }
}

TEST_F(GameSoundBank, MusicLoopsAreShortAndSeamless) {
    for (const auto& name : MusicNames) {
        const auto clip = bank->Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->Length(), 8.0f) << name;
        EXPECT_LE(clip->Length(), 16.0f) << name;
        const auto& s = clip->Samples();
        float largestStep = 0.0f;
        // Finds the largest jump between neighbouring samples as the measure of what is normal for
        // this track.
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // When the loop restarts, the last sample is followed by the first. If that jump is no
        // larger than one found inside the clip, the seam does not stand out: a front of 0.10 and
        // a back of 0.05 need a step of at least 0.05 somewhere within.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
    }
}

// Dominant pitch of a stretch of a clip, from its rate of upward zero crossings.
float CrossingPitch(const AudioClip& clip, float from, float to) {
    // from and to are fractions of the clip's length, not seconds, so the same call suits clips of
    // different lengths.
    const auto& s = clip.Samples();
    const auto begin = static_cast<size_t>(from * clip.Length() * AudioSampleRate);
    // Held to the sample count, because the length goes through float and could round to just past
    // the end.
    const auto end = std::min(s.size(), static_cast<size_t>(to * clip.Length() * AudioSampleRate));
    int crossings = 0;
    // A cycle crosses zero upward once. A sample of exactly zero counts when it is reached from
    // below, and not again on the next step, since that one no longer starts below zero.
    for (size_t i = begin + 1; i < end; ++i)
        crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    // Crossings divided by seconds gives hertz: 44 crossings in 0.1 s are 440 Hz.
    return crossings / (static_cast<float>(end - begin) / AudioSampleRate);
}

TEST_F(GameSoundBank, CuesMoveThePitchTheWayTheirNamesSay) {
    // Rewards climb; a loss and a hit fall; the refusal buzz sits low.
    for (const char* rising : {"Coins12500", "LevelUp", "GameWon", "SliderSound", "Go"}) {
        const auto clip = bank->Find(rising);
        // The later stretch must be at least a fifth higher in frequency than the opening, so that
        // small errors in counting crossings cannot pass for a climb.
        EXPECT_GT(CrossingPitch(*clip, 0.5f, 0.8f), CrossingPitch(*clip, 0.0f, 0.1f) * 1.2f)
            << rising;
    }
    for (const char* falling : {"GameLost", "MonsterHit1"}) {
        const auto clip = bank->Find(falling);
        EXPECT_LT(CrossingPitch(*clip, 0.5f, 0.9f), CrossingPitch(*clip, 0.0f, 0.3f)) << falling;
    }
    EXPECT_LT(CrossingPitch(*bank->Find("Error"), 0.0f, 0.8f), 200.0f);
}

TEST(SoundBank, UnknownNameIsNullWithAnErrorNamingIt) {
    SoundBank bank;
    LogCapture log;
    EXPECT_EQ(bank.Find("Swing6"), nullptr);
    // The quotes are part of the match, so the message must give the name whole and not as a piece
    // of a longer word.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"Swing6\""));
    EXPECT_FALSE(bank.Contains("Swing6"));
}

// A faulty cue as raw JSON text, with the part of the error it must cause. The name becomes the
// test's suffix.
struct BadEntry {
    const char* name;
    const char* entry;
    const char* message; // part of the error
};

void PrintTo(const BadEntry& bad, std::ostream* out) {
    *out << bad.name;
}

// One run per faulty entry in the list below.
class MalformedSfx : public ::testing::TestWithParam<BadEntry> {};

TEST_P(MalformedSfx, EntryIsSkippedWithAnErrorNamingItAndTheRestLoads) {
    const auto& [name, entry, message] = GetParam();
    // The bad entry goes second, between two good ones. Loading must carry on past it, and
    // AlsoGood must still find its base, which was defined before the fault.
    const std::string text = std::string(R"({"cues": [{"name": "Good", "wave": "sine"}, )") +
                             entry +
                             R"(, {"name": "AlsoGood", "base": "Good", "frequency": 300}]})";
    SoundBank bank;
    LogCapture log;
    EXPECT_EQ(bank.AddSfxJson(text, "sfx.json"), 2);
    EXPECT_TRUE(bank.Contains("Good"));
    EXPECT_TRUE(bank.Contains("AlsoGood"));
    // One fault gives one error, without a trail of later ones.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, message)) << log.Entries().back().text;
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "sfx.json"));
}

// Entries without a usable name are reported by position, counted from one, hence "cue entry 2".
// Others are reported by name. BaseDefinedLater shows that a base has to come earlier in the list,
// and ArpeggioOutOfOrder has its times run backward, 0.2 before 0.1.
INSTANTIATE_TEST_SUITE_P(
    Entries, MalformedSfx,
    ::testing::Values(
        BadEntry{"MisspeltWave", R"({"name": "Bad", "wave": "sqare"})",
                 "cue \"Bad\": unknown wave \"sqare\""},
        BadEntry{"MisspeltField", R"({"name": "Bad", "frequncy": 300})",
                 "cue \"Bad\": unknown field \"frequncy\""},
        BadEntry{"NegativeDecay", R"({"name": "Bad", "decay": -1})",
                 "cue \"Bad\": \"decay\" is -1"},
        BadEntry{"TextVolume", R"({"name": "Bad", "volume": "loud"})",
                 "cue \"Bad\": \"volume\" must be a number"},
        BadEntry{"NoLength", R"({"name": "Bad", "sustain": 0, "decay": 0})",
                 "cue \"Bad\": the envelope has no length"},
        BadEntry{"BaseDefinedLater", R"({"name": "Bad", "base": "Later"})",
                 "cue \"Bad\": its base \"Later\""},
        BadEntry{"ArpeggioOutOfOrder", R"({"name": "Bad", "arpeggio": [[0.2, 4], [0.1, 7]]})",
                 "cue \"Bad\": \"arpeggio\""},
        BadEntry{"NoName", R"({"wave": "sine"})", "cue entry 2: has no name"},
        BadEntry{"NameTaken", R"({"name": "Good"})", "cue \"Good\": the name is already taken"},
        BadEntry{"NotAnObject", R"(42)", "cue entry 2: is not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundBank, MalformedMusicTrackIsSkippedWithAnErrorNamingIt) {
    // The bar of the first track has three steps, a note and two dots, which is too few. The
    // second track must load all the same, and the error counts parts and bars from one.
    const std::string text = R"({"tracks": [
        {"name": "Broken", "bars": 1, "instruments": [{"name": "lead"}],
         "parts": [{"instrument": "lead", "bars": ["C4 . ."]}]},
        {"name": "Fine", "bars": 1, "instruments": [{"name": "lead"}],
         "parts": [{"instrument": "lead", "bars": ["C4 . . . . . . . . . . . . . . ."]}]}]})";
    SoundBank bank;
    LogCapture log;
    EXPECT_EQ(bank.AddMusicJson(text, "music.json"), 1);
    EXPECT_TRUE(bank.Contains("Fine"));
    EXPECT_FALSE(bank.Contains("Broken"));
    EXPECT_TRUE(log.ContainsSubstring(
        LogLevel::Error, "music.json track \"Broken\": part 1 (\"lead\") bar 1 has 3 steps"));
}

TEST(SoundBank, UnusableFilesAreReportedAndLoadNothing) {
    SoundBank bank;
    LogCapture log;
    // -1 means that the file as a whole was unusable, which differs from a count of the entries
    // that were added. The first text does not parse, and the second parses but lacks the list
    // "tracks".
    EXPECT_EQ(bank.AddSfxJson("{ not json", "sfx.json"), -1);
    EXPECT_EQ(bank.AddMusicJson(R"({"songs": []})", "music.json"), -1);
    EXPECT_FALSE(bank.LoadSfxFile(AudioFolder / "missing.json"));
    EXPECT_EQ(bank.Count(), 0u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "sfx.json is not valid JSON"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "music.json needs a list \"tracks\""));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "missing.json"));
}

// A giant file is refused whole before anything of it is read or rendered.
TEST(SoundBank, AFileWithMoreEntriesThanAllowedLoadsNothing) {
    std::string cues = R"({"cues": [)";
    // The <= makes one entry more than the limit: with 1024 allowed, the names run from C0 to
    // C1024, which is 1025 cues.
    for (size_t i = 0; i <= SoundBank::MaxCues; ++i)
        cues += (i ? "," : "") + std::string(R"({"name": "C)") + std::to_string(i) + "\"}";
    cues += "]}";
    SoundBank bank;
    LogCapture log;
    EXPECT_EQ(bank.AddSfxJson(cues, "sfx.json"), -1);
    EXPECT_EQ(bank.Count(), 0u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "more than the 1024 allowed"));
}

} // namespace
} // namespace pombel
