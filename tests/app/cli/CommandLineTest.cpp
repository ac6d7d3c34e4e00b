/*
 * Runs the game from its command line and checks how it answers bad lines and how it picks its
 * random seed. A table of bad lines drives one parameterized test, which fills in real paths, runs
 * the game and compares the exit code, then looks for a saved game that should not be there. The
 * seeding test works from what a launch leaves in its data folder: the seed is read back from the
 * log and the player name from a store dump.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>

#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

struct BadLine {
    const char* name;
    std::string arguments; // "{dir}" is a fresh data folder, "{file}" a plain file
    // In the table 2 mostly marks options that are refused as written, and 1 a file or folder that
    // cannot be used or holds no game; ReplayOfNoFile expects 2 as well.
    int exitCode;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine;
// failures then show the case name.
void PrintTo(const BadLine& line, std::ostream* out) {
    *out << line.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

// Each refuses to start with a non-zero exit rather than running on
// something the player did not ask for.
TEST_P(BadCommandLine, ExitsWithAnErrorAndSavesNothing) {
    test::TempFolder folder;
    const auto file = folder.Write("not-a-folder", "x");
    std::string arguments = GetParam().arguments;
    // The data folder is named but not created here, so a store.db found later can only come from
    // the run. The braces are escaped because a regex reads them as a repeat count. "{dir}.rec"
    // becomes data.rec, a file beside the folder.
    arguments = std::regex_replace(arguments, std::regex("\\{dir\\}"), (folder / "data").string());
    arguments = std::regex_replace(arguments, std::regex("\\{file\\}"), file.string());
    int exitCode = 0;
    test::RunGame(arguments, exitCode);
    EXPECT_EQ(exitCode, GetParam().exitCode) << arguments;
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "store.db")) << arguments;
}

// 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommandLine,
    ::testing::Values(
        BadLine{"NegativeSeed", "--headless --frames 0 --seed -1 --data-dir {dir}", 2},
        BadLine{"OverflowingSeed",
                "--headless --frames 0 --seed 18446744073709551616 --data-dir {dir}", 2},
        BadLine{"SeedThatIsNotANumber", "--headless --frames 0 --seed 7x --data-dir {dir}", 2},
        BadLine{"EmptyDataDir", "--headless --frames 0 --data-dir ''", 2},
        BadLine{"DataDirThatIsAFile", "--headless --frames 0 --data-dir {file}", 1},
        BadLine{"DataDirBelowAFile", "--headless --frames 0 --data-dir {file}/below", 1},
        BadLine{"ScreenshotWithoutAWindow", "--headless --screenshot shot.png --data-dir {dir}", 2},
        BadLine{"DumpEventsOfNoGame", "--dump-events --data-dir {dir}", 1},
        BadLine{"DumpStoreOfNoGame", "--dump-store --data-dir {dir}", 1},
        BadLine{"AutoplayWithAWindow", "--autoplay --data-dir {dir}", 2},
        BadLine{"RoundsWithoutAutoplay", "--headless --rounds 2 --data-dir {dir}", 2},
        BadLine{"NoRounds", "--headless --autoplay --rounds 0 --data-dir {dir}", 2},
        BadLine{"FramesWithAutoplay", "--headless --autoplay --frames 10 --data-dir {dir}", 2},
        BadLine{"UnknownArena", "--headless --autoplay --arena Moon --data-dir {dir}", 2},
        BadLine{"ArenaThatClimbsOut", "--headless --frames 0 --arena ../Forest --data-dir {dir}",
                2},
        BadLine{"RecordWithoutInput", "--headless --record {dir}.rec --data-dir {dir}", 2},
        BadLine{"RecordIntoAFolderThatIsAFile",
                "--headless --autoplay --record {file}/below.rec --data-dir {dir}", 1},
        BadLine{"ReplayWithAWindow", "--replay {file} --data-dir {dir}", 2},
        BadLine{"ReplayWithASeed", "--headless --replay {file} --seed 3 --data-dir {dir}", 2},
        BadLine{"ReplayOfNoFile", "--headless --replay {dir}.rec --data-dir {dir}", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The seed a launch drew, from its log.
std::string LoggedSeed(const test::TempFolder& data) {
    const std::string log = test::ReadBytes(data / "pombel.log");
    std::smatch found;
    // Accepts both words, since a seed passed with --seed must be found as well as a drawn one.
    // The empty result tells the caller that no such line was logged.
    if (!std::regex_search(log, found, std::regex("Random seed (\\d+) \\((given|drawn)\\)")))
        return "";
    return found[1];
}

std::string PlayerName(const test::TempFolder& data) {
    int exitCode = -1;
    const auto store = nlohmann::json::parse(
        test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode));
    return store["PlayerName"]["value"];
}

TEST(Seeding, UnseededFreshInstallsDrawTheirOwnSeedAndLogIt) {
    test::TempFolder first, second;
    int exitCode = -1;
    test::RunGame("--headless --frames 0 --data-dir " + first.Path().string(), exitCode);
    ASSERT_EQ(exitCode, 0);
    test::RunGame("--headless --frames 0 --data-dir " + second.Path().string(), exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::string a = LoggedSeed(first), b = LoggedSeed(second);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // Each launch has a folder of its own, so neither can take over a seed or a name the other
    // saved.
    EXPECT_NE(a, b);

    // The logged seed replays the launch: the same name is drawn again.
    test::TempFolder replay;
    test::RunGame("--headless --frames 0 --seed " + a + " --data-dir " + replay.Path().string(),
                  exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(PlayerName(replay), PlayerName(first));
    EXPECT_EQ(LoggedSeed(replay), a);
}

} // namespace
} // namespace pombel
