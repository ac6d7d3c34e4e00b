/*
 * Checks the text form of a recording in both directions: what Write produces, what Parse reads
 * back, and which line and message Parse reports for malformed text. One varied recording makes
 * the full round trip, and a nearly default one is pinned to its exact text. Two tables drive the
 * rest, one pairing raw texts with their escaped fields, the other pairing broken files with the
 * expected complaint. Cases broken after the first line start from a shared valid header, so the
 * fault lands on a known line.
 */
#include "app/RecordingFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace pombel {
namespace {

using Phase = PointerEvent::Phase;

Recording EveryKindOfLine() {
    Recording r;
    r.header = {.seed = std::numeric_limits<uint64_t>::max(),
                .scene = "Main (next)",
                .arena = "Dungeon",
                .rounds = 3,
                .step = 1.0f / 60.0f,
                .screen = {1080, 1920}};
    // INT32_MIN is the lowest value an int entry can hold. The texts cover non-ASCII bytes, a
    // percent sign, quotes, a newline and no bytes at all; the last key holds a space, a comma and
    // an equals sign, so keys must be escaped as well.
    r.save = {{"GamesCount", StoreValueType::Int, INT32_MIN, ""},
              {"PlayerName", StoreValueType::Text, 0, "Pömbel 100% \"best\"\n"},
              {"UnlockedBattlePassItems", StoreValueType::Text, 0, ""},
              {"odd key,=", StoreValueType::Int, 42, ""}};
    // Frame numbers never go down from one event to the next. nextafter(1.0f, 2.0f) is the
    // smallest float above 1, about 1.0000001, and would read back as 1 if too few digits were
    // written.
    r.events = {
        RecordedEvent::OfPointer(301, {Phase::Down, 1, {270.0f, 480.0f}}),
        RecordedEvent::OfPointer(301, {Phase::Move, 1, {0.1f, -3.4e-7f}}),
        RecordedEvent::OfPointer(302, {Phase::Move, 1, {std::nextafter(1.0f, 2.0f), 1e30f}}),
        RecordedEvent::OfStep(302, 0.0123456789f),
        RecordedEvent::OfScreen(305, {800, 600}),
        RecordedEvent::OfPointer(305, {Phase::Up, 2, {-1.5f, 7.25f}}),
        RecordedEvent::OfPointer(400, {Phase::Cancel, Input::NoPointer, {0.0f, 0.0f}}),
        RecordedEvent::OfStep(401, 0.0f)};
    // The total may not fall below the frame of the last event, here 401: Parse refuses input for
    // frame 9 in a recording of 8 frames.
    r.frames = 402;
    return r;
}

// Every field comes back bit for bit: names with spaces, texts with any
// byte, negative and extreme numbers, floats that print long.
TEST(RecordingFormat, WrittenRecordingsReadBackTheSame) {
    const Recording recording = EveryKindOfLine();
    const std::string text = RecordingFormat::Write(recording);
    RecordingProblem problem;
    const std::optional<Recording> read = RecordingFormat::Parse(text, problem);
    // Must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(read) << "line " << problem.line << ": " << problem.message << "\n" << text;
    EXPECT_EQ(*read, recording);
    // Compares the text too, since float equality alone takes 0 and -0 for the same value.
    EXPECT_EQ(RecordingFormat::Write(*read), text);
    // The seed is 2^64 - 1, written out in full. The space in the scene name becomes %20 so the
    // name stays one field, while the parentheses stand as they are.
    EXPECT_TRUE(text.starts_with("pombel-replay 1 seed 18446744073709551615 scene "
                                 "Main%20(next) arena Dungeon rounds 3 "))
        << text;
    // An empty text is written as %%, since fields are split at spaces and nothing at all would
    // leave an empty field. The newlines on both sides make the search match a whole line.
    EXPECT_NE(text.find("\nsave text UnlockedBattlePassItems %%\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n400 0 cancel 0 0\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nframes 402\n"));
}

// Sets only the scene, so the expected text also pins the header's defaults; changing a default
// breaks this test. 0.016666668 reads back as the same float as 1/60.
TEST(RecordingFormat, TheSavedArenaChoiceIsADash) {
    Recording recording;
    recording.header.scene = "Main";
    const std::string text = RecordingFormat::Write(recording);
    EXPECT_EQ(text, "pombel-replay 1 seed 0 scene Main arena - rounds 0 step 0.016666668 "
                    "screen 540 960\nframes 0\n");
    RecordingProblem problem;
    // An empty optional never equals a recording, so a failed parse fails here without a
    // dereference.
    EXPECT_EQ(RecordingFormat::Parse(text, problem), recording);
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string field;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, KeepOneFieldAndComeBack) {
    EXPECT_EQ(RecordingFormat::Escape(GetParam().text), GetParam().field);
    std::string back;
    // Unescape is given the table's field, not the output of Escape, so matching mistakes in the
    // two cannot cancel out.
    ASSERT_TRUE(RecordingFormat::Unescape(GetParam().field, back));
    EXPECT_EQ(back, GetParam().text);
}

// Escaping works byte by byte: the two bytes C3 B6 become %C3%B6. ControlBytes passes its length
// because a plain literal would end at the zero byte. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escapes,
    ::testing::Values(EscapeCase{"Plain", "Pombel0042", "Pombel0042"},
                      EscapeCase{"SpaceAndParentheses", "Forest (Menu)", "Forest%20(Menu)"},
                      EscapeCase{"Empty", "", "%%"}, EscapeCase{"Percent", "100%", "100%25"},
                      EscapeCase{"Comma", "a,b", "a%2Cb"}, EscapeCase{"Utf8", "\xC3\xB6", "%C3%B6"},
                      EscapeCase{"ControlBytes", std::string("\0\n", 2), "%00%0A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingFormat, BrokenEscapesAreRefused) {
    std::string text;
    // In order: an empty field, which is not how an empty text is written; a percent sign with no
    // digits, then with one; a digit that is not hexadecimal; %% with something after it; and a
    // percent sign in place of the second digit.
    for (const char* field : {"", "%", "%4", "a%G1", "%%x", "%4%"})
        EXPECT_FALSE(RecordingFormat::Unescape(field, text)) << field;
}

struct BadText {
    const char* name;
    std::string text;
    int line;
    const char* says; // a piece of the message
};

void PrintTo(const BadText& c, std::ostream* out) {
    *out << c.name;
}

const std::string Header =
    "pombel-replay 1 seed 7 scene Main arena - rounds 1 step 0.016666668 screen 540 960\n";

class Malformed : public ::testing::TestWithParam<BadText> {};

// The line number must match exactly but the message only in part, so its wording can change
// around the quoted piece.
TEST_P(Malformed, NamesTheFirstBadLine) {
    RecordingProblem problem;
    EXPECT_FALSE(RecordingFormat::Parse(GetParam().text, problem));
    EXPECT_EQ(problem.line, GetParam().line) << problem.message;
    EXPECT_NE(problem.message.find(GetParam().says), std::string::npos) << problem.message;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Malformed,
    ::testing::Values(
        BadText{"EmptyFile", "", 1, "empty"},
        BadText{"NoVersion", "pombel-replay\nframes 0\n", 1, "no format version"},
        BadText{"VersionNotANumber", "pombel-replay one\n", 1, "whole number"},
        BadText{"HeaderCutShort", "pombel-replay 1 seed 7 scene Main\nframes 0\n", 1,
                "needs 15 fields"},
        BadText{"HeaderFieldsSwapped",
                "pombel-replay 1 scene Main seed 7 arena - rounds 1 step 0.02 screen 5 5\n", 1,
                "must be \"seed\""},
        BadText{"SeedTooLarge",
                "pombel-replay 1 seed 18446744073709551616 scene Main arena - rounds 1 step "
                "0.02 screen 5 5\n",
                1, "the seed"},
        BadText{"UnknownArena",
                "pombel-replay 1 seed 7 scene Main arena Moon rounds 1 step 0.02 screen 5 5\n", 1,
                "no arena 'Moon'"},
        BadText{"ArenaWithABrokenEscape",
                "pombel-replay 1 seed 7 scene Main arena %4 rounds 1 step 0.02 screen 5 5\n", 1,
                "escape"},
        BadText{"NegativeRounds",
                "pombel-replay 1 seed 7 scene Main arena - rounds -1 step 0.02 screen 5 5\n", 1,
                "-1 rounds"},
        BadText{"StepTooLong",
                "pombel-replay 1 seed 7 scene Main arena - rounds 1 step 2 screen 5 5\n", 1,
                "frame step of 2 s"},
        BadText{"NoScreen",
                "pombel-replay 1 seed 7 scene Main arena - rounds 1 step 0.02 screen 0 5\n", 1,
                "0 x 5"},
        BadText{"EmptyLine", Header + "\nframes 0\n", 2, "empty line"},
        BadText{"TwoSpaces", Header + "1 1  down 0 0\nframes 1\n", 2, "needs 5 fields"},
        BadText{"NoKey", Header + "save int  1\nframes 0\n", 2, "the key is missing"},
        BadText{"SaveOfAnotherType", Header + "save float Speed 1.5\nframes 0\n", 2,
                "\"int\" or \"text\""},
        BadText{"SavedNumberTooLarge", Header + "save int Gutos 2147483648\nframes 0\n", 2,
                "whole number"},
        BadText{"SaveAfterInput", Header + "1 1 down 0 0\nsave int Gutos 1\nframes 1\n", 3,
                "before the first"},
        BadText{"FrameZero", Header + "0 1 down 0 0\nframes 1\n", 2, "before the first"},
        BadText{"UnknownPhase", Header + "1 1 hover 0 0\nframes 1\n", 2, "'hover'"},
        BadText{"PointerIdZero", Header + "1 0 down 0 0\nframes 1\n", 2, "not a pointer"},
        BadText{"CancelOfOnePointer", Header + "1 1 cancel 0 0\nframes 1\n", 2, "its id is 0"},
        BadText{"InfinitePosition", Header + "1 1 move inf 0\nframes 1\n", 2, "a number"},
        BadText{"StepLineTooLong", Header + "1 step 0.02 0.03\nframes 1\n", 2, "needs 3"},
        BadText{"FewerFramesThanInput", Header + "1 1 down 0 0\n9 1 up 0 0\nframes 8\n", 4,
                "input for frame 9"},
        BadText{"FinalLineCutShort", Header + "1 1 down 0 0\nframes 1", 3, "cut short"},
        BadText{"TextAfterTheFinalLine", Header + "frames 1\n1 1 down 0 0\n", 3,
                "nothing may follow"},
        BadText{"NoFinalLine", Header + "save int Gutos 1\n", 2, "final \"frames N\" line"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel
