#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

std::string DumpStore(const test::TempFolder& data) {
    int exitCode = -1;
    return test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode);
}

// A bug report: a player with a saved game of their own records a round in
// another arena; the recording alone plays it back the same, beside the
// player's saves and without touching them.
TEST(Replay, RecordedAutoplayReplaysToTheSameTables) {
    test::TempFolder data;
    const std::string dir = " --data-dir " + data.Path().string();
    const std::string file = (data / "round.rec").string();
    int exitCode = -1;
    test::RunGame("--headless --frames 0 --seed 3" + dir, exitCode); // the saved game
    ASSERT_EQ(exitCode, 0);
    const std::string tables = test::RunGame(
        "--headless --autoplay --seed 11 --arena Desert --record " + file + dir, exitCode);
    ASSERT_EQ(exitCode, 0);
    ASSERT_NE(tables.find("round 1 of 1, seed 11"), std::string::npos) << tables;
    const std::string recording = test::ReadBytes(file);
    EXPECT_TRUE(recording.starts_with("pombel-replay 1 seed 11 scene Menu arena Desert rounds 1 "
                                      "step 0.016666668 screen 540 960\n"))
        << recording.substr(0, 200);
    EXPECT_TRUE(std::regex_search(recording, std::regex("\nsave text PlayerName Pombel\\d{4}\n")));
    EXPECT_TRUE(std::regex_search(recording, std::regex("\n\\d+ 1 down 270 480\n")));
    // The menu, the round, its results and the press of continue that leaves them.
    std::smatch last;
    ASSERT_TRUE(std::regex_search(recording, last, std::regex("\nframes (\\d+)\n$")));
    const int frames = std::stoi(last[1]);
    EXPECT_GT(frames, 3902);

    const std::string saves = DumpStore(data);
    EXPECT_EQ(test::RunGame("--headless --replay " + file, exitCode), tables);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(DumpStore(data), saves);

    // Into a folder with a saved game of its own it would not be the same run.
    EXPECT_EQ(test::RunGame("--headless --replay " + file + dir, exitCode), "");
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(DumpStore(data), saves);

    // A recording that does not end where its run ends is reported.
    const std::string longer = std::regex_replace(recording, std::regex("frames \\d+\n$"),
                                                  "frames " + std::to_string(frames + 48) + "\n");
    const auto edited = data.Write("longer.rec", longer);
    std::string errors;
    test::RunGame("--headless --replay " + edited.string(), exitCode, errors);
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(errors.find("went another way"), std::string::npos) << errors;
}

struct BadRecording {
    const char* name;
    std::string text;
    int line; // the line the error names
};

void PrintTo(const BadRecording& bad, std::ostream* out) {
    *out << bad.name;
}

const std::string Header =
    "pombel-replay 1 seed 7 scene Main arena - rounds 1 step 0.016666668 screen 540 960\n";

class MalformedRecording : public ::testing::TestWithParam<BadRecording> {};

// Each stops before anything is played: exit 2, the line named, no table and
// no saved game.
TEST_P(MalformedRecording, ExitsTwoNamingTheLineAndPlaysNothing) {
    test::TempFolder folder;
    const auto file = folder.Write("bad.rec", GetParam().text);
    const auto data = folder / "data";
    int exitCode = -1;
    std::string errors;
    const std::string out = test::RunGame(
        "--headless --replay " + file.string() + " --data-dir " + data.string(), exitCode, errors);
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(errors.find(file.string() + ", line " + std::to_string(GetParam().line) + ": "),
              std::string::npos)
        << errors;
    EXPECT_FALSE(std::filesystem::exists(data / "store.db"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedRecording,
    ::testing::Values(
        BadRecording{"BadHeader", "a shopping list\nmilk\n", 1},
        BadRecording{"BadVersion",
                     "pombel-replay 2 seed 7 scene Main arena - rounds 1 step 0.016666668 "
                     "screen 540 960\nframes 0\n",
                     1},
        BadRecording{"TooFewFields", Header + "310 1 down 270\nframes 400\n", 2},
        BadRecording{"NotANumber", Header + "310 1 down 270 480\n311 1 move 2x0 480\nframes 400\n",
                     3},
        BadRecording{"FramesOutOfOrder",
                     Header + "310 1 down 270 480\n305 1 up 270 480\nframes 400\n", 3},
        BadRecording{"TruncatedWithoutTheFinalLine", Header + "310 1 down 270 480\n", 2},
        BadRecording{"CutOffInALine", Header + "310 1 down 270 480\n311 1 mo", 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel
