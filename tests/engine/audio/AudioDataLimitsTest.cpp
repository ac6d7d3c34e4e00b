// Sound data from files: malformed, wrong-typed, absurdly nested or out of
// range input is one logged error naming the file and the field, the entry is
// skipped and the rest loads.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/JsonText.h"
#include "engine/core/LogCapture.h"
#include "tests/support/MalformedJson.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// Deep enough to overflow the stack of code that recurses once per level. The wave errors expected
// for it say "a list" instead of printing the value.
constexpr size_t AbsurdDepth = 100000;

// One bad input for a parameterised suite. For cues and tracks, entry is the JSON text of one list
// element; for the mixer it is a whole document. The label ends up in the test name, so it must be
// letters, digits or underscores and unique within its suite.
struct BadEntry {
    const char* label;
    std::string entry;
    const char* message; // part of the one error
};

std::string Label(const ::testing::TestParamInfo<BadEntry>& info) {
    return info.param.label;
}

// --- Files that are not JSON -----------------------------------------------------------

class MalformedAudioFile : public ::testing::TestWithParam<test::MalformedJson> {};

// The same broken text goes through three loaders. Each load has its own LogCapture, so a count of
// 1 belongs to that load alone. The bank loaders answer -1 here, which stays distinct from a count
// of entries loaded.
TEST_P(MalformedAudioFile, LoadsNothingWithOneErrorNamingTheFile) {
    const std::string& text = GetParam().text;
    SoundBank bank;
    {
        LogCapture log;
        EXPECT_EQ(bank.AddSfxJson(text, "sfx.json"), -1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "sfx.json"));
    }
    {
        LogCapture log;
        EXPECT_EQ(bank.AddMusicJson(text, "music.json"), -1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "music.json"));
    }
    EXPECT_EQ(bank.Count(), 0u);

    test::TempFolder dir;
    const auto file = dir.Write("mixer.json", text);
    AudioMixer mixer;
    LogCapture log;
    EXPECT_FALSE(mixer.LoadFile(file));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, file.string()));
    // An error that quoted a file text containing this word would fail here.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "secret"));
    EXPECT_EQ(mixer.GroupNames(), std::vector<std::string>{"Master"});
}

// Valid JSON with a list at the root gets past the parser and has to be refused by its shape. The
// message has the bare file name right after the prefix, without the folder.
TEST(AudioMixer, AFileThatIsNotAnObjectLoadsNothing) {
    test::TempFolder dir;
    const auto file = dir.Write("mixer.json", R"([{"name": "Music"}])");
    AudioMixer mixer;
    LogCapture log;
    EXPECT_FALSE(mixer.LoadFile(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio mixer: mixer.json is not a JSON object"));
    EXPECT_EQ(mixer.GroupNames(), std::vector<std::string>{"Master"});
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedAudioFile, ::testing::ValuesIn(test::MalformedJsonTexts()),
                         [](const auto& info) { return info.param.label; });

// --- Sound effect recipes --------------------------------------------------------------

class BadSfxField : public ::testing::TestWithParam<BadEntry> {};

// The good cue comes first and carries only a name, so the other cue fields are optional. A result
// of 1 means the bad entry was dropped without taking its neighbour along.
TEST_P(BadSfxField, SkipsTheCueWithOneErrorNamingTheField) {
    const std::string text = R"({"cues": [{"name": "Good"}, )" + GetParam().entry + "]}";
    SoundBank bank;
    LogCapture log;
    EXPECT_EQ(bank.AddSfxJson(text, "sfx.json"), 1);
    EXPECT_TRUE(bank.Contains("Good"));
    // This has to be an ASSERT: the failure output below reads Entries().front(), which needs at
    // least one entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "sfx.json cue "));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, GetParam().message))
        << log.Entries().front().text;
}

// Where an expected text stops at "is ", the printed form of the number is left open; the
// frequency case spells out both value and limits. 1e300 doesn't fit a float, whose largest value
// is about 3.4e38, yet it must still end in the ordinary error. The 1e30 seed is written as a
// floating-point number and lies beyond 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadSfxField,
    ::testing::Values(
        BadEntry{"NameNumber", R"({"name": 5})", "\"name\" must be a text"},
        BadEntry{"DeepEntry", test::NestedLists(AbsurdDepth), "is not a JSON object"},
        BadEntry{"WaveNumber", R"({"name": "Bad", "wave": 3})", "unknown wave 3"},
        BadEntry{"WaveDeep", R"({"name": "Bad", "wave": )" + test::NestedLists(AbsurdDepth) + "}",
                 "unknown wave a list"},
        BadEntry{"NoiseBool", R"({"name": "Bad", "noise": true})", "\"noise\" must be a number"},
        BadEntry{"VolumeList", R"({"name": "Bad", "volume": [1]})", "\"volume\" must be a number"},
        BadEntry{"FrequencyHuge", R"({"name": "Bad", "frequency": 1e30})",
                 "\"frequency\" is 1e+30 but must be from 1 to 20000"},
        BadEntry{"SustainHuge", R"({"name": "Bad", "sustain": 1e9})", "\"sustain\" is "},
        BadEntry{"DecayHugeNegative", R"({"name": "Bad", "decay": -1e300})", "\"decay\" is "},
        BadEntry{"RepeatHuge", R"({"name": "Bad", "repeatInterval": 1e300})",
                 "\"repeatInterval\" is "},
        BadEntry{"ArpeggioObject", R"({"name": "Bad", "arpeggio": {}})", "\"arpeggio\""},
        BadEntry{"ArpeggioHugeTime", R"({"name": "Bad", "arpeggio": [[1e300, 0]]})",
                 "\"arpeggio\""},
        BadEntry{"ArpeggioTextPair", R"({"name": "Bad", "arpeggio": [["a", 1]]})", "\"arpeggio\""},
        BadEntry{"SeedText", R"({"name": "Bad", "seed": "x"})", "\"seed\" must be a whole number"},
        BadEntry{"SeedFraction", R"({"name": "Bad", "seed": 1e30})", "\"seed\""},
        BadEntry{"BaseList", R"({"name": "Bad", "base": []})", "\"base\" must be a text"}),
    Label);

// --- Music tracks ----------------------------------------------------------------------

// One bar of sixteen steps with a note on the first.
constexpr const char* Bar = "C4 . . . . . . . . . . . . . . .";

// Builds a track around what the caller injects: parts is a complete JSON list, and fields are
// extra members appended at the end, such as "tempo": 1e9. The instrument is called lead to match
// the one that Part refers to.
std::string Track(const std::string& fields, const std::string& parts) {
    return R"({"name": "Bad", "bars": 1, "instruments": [{"name": "lead"}], "parts": )" + parts +
           (fields.empty() ? "" : ", " + fields) + "}";
}

// The bar text goes between quotes unescaped, so it must not contain a quote itself.
std::string Part(const std::string& bar, const std::string& fields = "") {
    return R"({"instrument": "lead", "bars": [")" + bar + "\"]" +
           (fields.empty() ? "" : ", " + fields) + "}";
}

// Repeats the same valid part; 17 is one more than the limit of 16, and 0 would give an empty
// list.
std::string Parts(size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i)
        list += (i ? ", " : "") + Part(Bar);
    return list + "]";
}

class BadMusicField : public ::testing::TestWithParam<BadEntry> {};

// A complete good track precedes the bad one, and the returned 1 counts only that track. A reader
// that went on to report further faults in the same track would fail the single-error check.
TEST_P(BadMusicField, SkipsTheTrackWithOneErrorNamingTheField) {
    const std::string good = R"({"name": "Good", "bars": 1, "instruments": [{"name": "lead"}],
        "parts": [)" + Part(Bar) +
                             "]}";
    const std::string text = R"({"tracks": [)" + good + ", " + GetParam().entry + "]}";
    SoundBank bank;
    LogCapture log;
    EXPECT_EQ(bank.AddMusicJson(text, "music.json"), 1);
    EXPECT_TRUE(bank.Contains("Good"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "music.json track "));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, GetParam().message))
        << log.Entries().front().text;
}

// The huge bars entry has no instruments or parts either, yet its one error must be about bars, so
// that number is judged before the lists. The 64-bit extremes must be printed exactly;
// 18446744073709551615 forced into a signed integer would come out as -1. The big chord has nine
// notes in a bar that still counts sixteen steps, so only the chord limit is broken. An empty
// instruments list passes the list check, which lets the parts case reach its own error.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadMusicField,
    ::testing::Values(
        BadEntry{"TempoHuge", Track(R"("tempo": 1e9)", Parts(1)), "\"tempo\" is "},
        BadEntry{"TempoText", Track(R"("tempo": "fast")", Parts(1)), "\"tempo\" must be a number"},
        BadEntry{"BarsHuge", R"({"name": "Bad", "bars": 1000000000})",
                 "\"bars\" is 1000000000 but must be from 1 to 64"},
        BadEntry{"BarsFraction", R"({"name": "Bad", "bars": 2.5})",
                 "\"bars\" must be a whole number"},
        BadEntry{"BeatsLargestUnsigned", R"({"name": "Bad", "beatsPerBar": 18446744073709551615})",
                 "\"beatsPerBar\" is 18446744073709551615"},
        BadEntry{"StepsSmallestSigned", R"({"name": "Bad", "stepsPerBeat": -9223372036854775808})",
                 "\"stepsPerBeat\" is -9223372036854775808"},
        BadEntry{"InstrumentsObject",
                 R"({"name": "Bad", "instruments": {}, "parts": [{"instrument": "lead"}]})",
                 "needs a list of \"instruments\""},
        BadEntry{"PartsText", R"({"name": "Bad", "instruments": [], "parts": "x"})",
                 "needs a list of \"parts\""},
        BadEntry{"TooManyParts", Track("", Parts(17)), "has more than 16 parts"},
        BadEntry{
            "ChordTooBig",
            Track("", "[" + Part("C4+D4+E4+F4+G4+A4+B4+C5+D5 . . . . . . . . . . . . . . .") + "]"),
            "a chord has more than 8 notes"},
        BadEntry{"InstrumentWaveDeep",
                 R"({"name": "Bad", "instruments": [{"name": "lead", "wave": )" +
                     test::NestedLists(AbsurdDepth) + "}], \"parts\": " + Parts(1) + "}",
                 "unknown wave a list"},
        BadEntry{"InstrumentNoteNumber",
                 R"({"name": "Bad", "instruments": [{"name": "lead", "note": 60}], "parts": )" +
                     Parts(1) + "}",
                 "\"note\" 60 is not a note name"},
        BadEntry{"BarsNotTexts", Track("", R"([{"instrument": "lead", "bars": [1]}])"),
                 "\"bars\" must be a list of texts"},
        BadEntry{"PartVolumeHuge", Track("", "[" + Part(Bar, R"("volume": 1e300)") + "]"),
                 "\"volume\" is "},
        BadEntry{"EchoStepsHuge", Track("", "[" + Part(Bar, R"("echoSteps": 1000000000)") + "]"),
                 "\"echoSteps\" is 1000000000"}),
    Label);

// --- Mixer -----------------------------------------------------------------------------

class BadMixerField : public ::testing::TestWithParam<BadEntry> {};

// The entry is parsed first because LoadJson takes a parsed value; the ASSERT keeps a syntax slip
// in a case from being taken for a mixer error. LoadJson returns true although one field is bad,
// whereas LoadFile returns false for a file that isn't a JSON object.
TEST_P(BadMixerField, IsOneErrorAndTheRestLoads) {
    const JsonParseResult parsed = JsonText::Parse(GetParam().entry);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    AudioMixer mixer;
    LogCapture log;
    EXPECT_TRUE(mixer.LoadJson(parsed.document, "mixer.json"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "mixer.json"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, GetParam().message))
        << log.Entries().front().text;
    // No case declares Master, so this is the mixer's own group.
    EXPECT_TRUE(mixer.HasGroup("Master"));
}

// Numbers the groups G0, G1 and so on, because a repeated name is an error of its own and would
// get in the way of the limit.
std::string Groups(size_t count) {
    std::string list = "[";
    for (size_t i = 0; i < count; ++i)
        list += (i ? ", " : "") + std::string(R"({"name": "G)") + std::to_string(i) + "\"}";
    return list + "]";
}

// MaxGroups + 1 puts the list one past the limit. Messages count groups from 1. The snapshot
// volume cases use Master, known without being declared, so it is the value that fails and not the
// name. The deep startSnapshot stops at MaxDepth - 1 to leave a level for the enclosing object,
// since the text has to pass JsonText::Parse before the mixer sees it.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadMixerField,
    ::testing::Values(
        BadEntry{"GroupsObject", R"({"groups": {"name": "Music"}})", "\"groups\" must be a list"},
        BadEntry{"TooManyGroups", R"({"groups": )" + Groups(AudioMixer::MaxGroups + 1) + "}",
                 "at most 64"},
        BadEntry{"GroupVolumeHuge", R"({"groups": [{"name": "Music", "volume": 1e300}]})",
                 "group 1: \"volume\" is "},
        BadEntry{"GroupNameNumber", R"({"groups": [{"name": 7}]})", "\"name\" must be a text"},
        BadEntry{"SnapshotsText", R"({"snapshots": "Menu"})", "\"snapshots\" must be a list"},
        BadEntry{"SnapshotVolumesList", R"({"snapshots": [{"name": "S", "volumes": []}]})",
                 "\"volumes\" must map"},
        BadEntry{"SnapshotVolumeHuge",
                 R"({"snapshots": [{"name": "S", "volumes": {"Master": 1e300}}]})",
                 "the volume of \"Master\" must be a number from 0 to 1"},
        BadEntry{"SnapshotVolumeText",
                 R"({"snapshots": [{"name": "S", "volumes": {"Master": "loud"}}]})",
                 "the volume of \"Master\""},
        BadEntry{"StartSnapshotDeep",
                 R"({"startSnapshot": )" + test::NestedLists(JsonText::MaxDepth - 1) + "}",
                 "unusable \"startSnapshot\" a list"}),
    Label);

} // namespace
} // namespace pombel
