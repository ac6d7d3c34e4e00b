/*
 * Checks the path from a track's JSON to a finished loop: ReadMusicTrack turns bar text into timed
 * notes or an error, and ComposeTrack renders the notes into an AudioClip. OneBarTrack supplies a
 * small valid track that tests then alter, and Read fails the test with the reader's error text.
 * The clip tests look at length, the joint between end and start, repeatability and peak level.
 */
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace pombel {
namespace {

using nlohmann::json;

// The instrument argument is merged over the default beep, so its keys replace or extend those.
// Lists are spelled out with json::array because bare braces are ambiguous in nlohmann::json: a
// list of pairs that start with strings becomes an object.
json OneBarTrack(const std::string& bar, const json& instrument = json::object()) {
    json beep = {{"name", "beep"}, {"wave", "sine"}, {"note", "A4"}};
    beep.update(instrument);
    return {{"name", "Test"},
            {"tempo", 120},
            {"bars", 1},
            {"instruments", json::array({beep})},
            {"parts", json::array({{{"instrument", "beep"}, {"bars", json::array({bar})}}})}};
}

MusicTrack Read(const json& object) {
    MusicTrack track;
    std::string error;
    // EXPECT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(ReadMusicTrack(object, track, error)) << error;
    return track;
}

// A valid name gives 12 * (octave + 1) + semitone: F#3 is 12 * 4 + 6 = 54, and B#4 carries into
// the next octave, 60 + 12 = 72. -1 marks a refused name, such as H, a missing octave, lower case
// or a two-digit octave.
TEST(MusicTrack, NoteNames) {
    const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69},  {"F#3", 54}, {"Bb2", 46},
                                                 {"C0", 12}, {"G8", 115}, {"B#4", 72}, {"H4", -1},
                                                 {"C", -1},  {"C#", -1},  {"c4", -1},  {"C44", -1}};
    for (const auto& [text, midi] : cases)
        EXPECT_EQ(ParseNoteName(text), midi) << text;
}

// A hold adds a step to the note before it, so "C4 - -" has length 3. Bar lines take no step,
// which puts the chord on step 8.
TEST(MusicTrack, TokensBecomeNotesWithHoldsChordsAndHits) {
    const MusicTrack track = Read(OneBarTrack("C4 - - . | x X . . | C4+E4+G4 - - - | . . . ."));
    const auto& notes = track.parts.at(0).notes;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].step, 0);
    EXPECT_EQ(notes[0].length, 3);
    EXPECT_EQ(notes[0].pitches, std::vector<int>{60});
    EXPECT_EQ(notes[1].pitches, std::vector<int>{69}); // the instrument's own note
    EXPECT_LT(notes[1].velocity, notes[2].velocity);
    EXPECT_EQ(notes[3].step, 8);
    EXPECT_EQ(notes[3].length, 4);
    EXPECT_EQ(notes[3].pitches, (std::vector<int>{60, 64, 67}));
}

TEST(MusicTrack, BarsRepeatToFillTheTrack) {
    json object = OneBarTrack("C4 . . . . . . . . . . . . . . .");
    object["bars"] = 3;
    const MusicTrack track = Read(object);
    const auto& notes = track.parts.at(0).notes;
    ASSERT_EQ(notes.size(), 3u);
    // The one written bar is used three times, with notes on steps 0, 16 and 32.
    EXPECT_EQ(notes[2].step, 32);
}

TEST(MusicTrack, BadBarsAreRejectedWithTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"C4 . . .", "bar 1 has 4 steps, expected 16"},
        {"- . . . . . . . . . . . . . . .", "bar 1 step 1 holds a note that was never played"},
        {"C4 . Q9 . . . . . . . . . . . . .", "bar 1 step 3: \"Q9\" is not a note"},
    };
    for (const auto& [bar, message] : cases) {
        MusicTrack track;
        std::string error;
        EXPECT_FALSE(ReadMusicTrack(OneBarTrack(bar), track, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_NE(error.find("part 1 (\"beep\")"), std::string::npos) << error;
    }
}

TEST(MusicSequencer, ClipIsExactlyOneLoopLong) {
    json object = OneBarTrack("C4 . . . . . . . . . . . . . . .");
    object["tempo"] = 97;
    object["bars"] = 5;
    const MusicTrack track = Read(object);
    const AudioClip clip = ComposeTrack(track);
    EXPECT_EQ(clip.Name(), "Test");
    EXPECT_EQ(clip.SampleCount(),
              static_cast<size_t>(std::llround(track.Length() * AudioSampleRate)));
}

TEST(MusicSequencer, ReleasePastTheEndWrapsOntoTheStartSoTheLoopHasNoSeam) {
    // A note on the last step whose long release rings past the loop's end.
    const MusicTrack track =
        Read(OneBarTrack(". . . . . . . . . . . . . . . A4", {{"release", 0.4}, {"sustain", 1.0}}));
    const AudioClip clip = ComposeTrack(track);
    const auto& s = clip.Samples();
    float firstTenthPeak = 0.0f;
    // Fifteen rests precede the note, so sound in the first tenth can only be its wrapped tail.
    for (size_t i = 0; i < s.size() / 10; ++i)
        firstTenthPeak = std::max(firstTenthPeak, std::abs(s[i]));
    EXPECT_GT(firstTenthPeak, 0.05f); // the tail is heard at the start

    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // In a loop the last sample is followed by the first, so that jump may be no larger than the
    // largest between neighbours inside the clip.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(MusicSequencer, LoudestSampleIsThePeakAndRenderingIsDeterministic) {
    json object = OneBarTrack("C4 E4 G4 C5 x X x X C4+E4+G4 - - - . . . .", {{"wave", "noise"}});
    object["peak"] = 0.5;
    const MusicTrack track = Read(object);
    const AudioClip a = ComposeTrack(track);
    const AudioClip b = ComposeTrack(track);
    // Exact equality, even with a noise wave, needs the noise to run through the same values in
    // both renders.
    EXPECT_EQ(a.Samples(), b.Samples());
    float loudest = 0.0f;
    for (float s : a.Samples())
        loudest = std::max(loudest, std::abs(s));
    EXPECT_NEAR(loudest, 0.5f, 1e-5f);
}

} // namespace
} // namespace pombel
