/*
 * Runs the spawn-positions tool and the arena scenes from the command line, once for each name in
 * the arena catalog. The tool writes its list to a temporary file, which is compared with the list
 * kept in the source tree, so a change to either shows up as a failure. Bad tool lines and an
 * output path that cannot be written are told apart by exit codes 2 and 1. The scene runs take
 * each arena and its backdrop scene through 120 frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "scenes/arena/ArenaCatalog.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// GoogleTest allows only letters, digits and underscores in a case name, so an arena name with
// other characters would need them removed here, as the scene cases below do.
std::string ArenaCaseName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

class SpawnPositionsTool : public ::testing::TestWithParam<const char*> {};

TEST_P(SpawnPositionsTool, WritesTheArenasCommittedList) {
    test::TempFolder folder;
    const auto out = folder / "spawns.json";
    int exitCode = -1;
    const std::string printed = test::RunGame(
        std::string("--tool spawn-positions ") + GetParam() + " --out " + out.string(), exitCode);
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_TRUE(std::regex_search(printed, std::regex("\\d+ points written to ")));
    const auto committed = std::filesystem::path(POMBEL_SOURCE_DIR) / "resources" / ArenaFolder /
                           GetParam() / SpawnsFileName;
    // Compared byte for byte, so spacing, number format and line ends count as much as the points
    // themselves.
    EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(committed))
        << "run: pombel --tool spawn-positions " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Arenas, SpawnPositionsTool, ::testing::ValuesIn(ArenaNames),
                         ArenaCaseName);

struct BadToolLine {
    const char* name;
    const char* arguments;
};

void PrintTo(const BadToolLine& line, std::ostream* out) {
    *out << line.name;
}

class BadToolLines : public ::testing::TestWithParam<BadToolLine> {};

TEST_P(BadToolLines, ExitWithABadCommandLineAndWriteNothing) {
    test::TempFolder folder;
    const auto out = folder / "spawns.json";
    int exitCode = 0;
    // The output option is added to each line of the table. It is what makes OutWithoutATool a bad
    // line, as that entry names no tool to write anything.
    test::RunGame(std::string(GetParam().arguments) + " --out " + out.string(), exitCode);
    EXPECT_EQ(exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadToolLines,
    ::testing::Values(BadToolLine{"UnknownTool", "--tool spawn-points Forest"},
                      BadToolLine{"NoArena", "--tool spawn-positions"},
                      BadToolLine{"UnknownArena", "--tool spawn-positions Moon"},
                      BadToolLine{"ArenaNameThatIsAPath", "--tool spawn-positions ../config"},
                      BadToolLine{"OutWithoutATool", "--headless --frames 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The line itself is valid, but the folders "no" and "such" do not exist, hence 1 and not the 2 of
// a bad line. A plain TEST can share the name SpawnPositionsTool because the parameterized cases
// are registered under the Arenas prefix.
TEST(SpawnPositionsTool, ReportsAFileItCannotWrite) {
    test::TempFolder folder;
    int exitCode = 0;
    test::RunGame("--tool spawn-positions Desert --out " +
                      (folder / "no" / "such" / "x.json").string(),
                  exitCode);
    EXPECT_EQ(exitCode, 1);
}

// Each arena scene runs headless on its own, as CI smoke-runs every scene.
class ArenaSceneRun : public ::testing::TestWithParam<std::string> {};

TEST_P(ArenaSceneRun, RunsHeadlessFor120Frames) {
    test::TempFolder data;
    int exitCode = -1;
    const std::string printed =
        test::RunGame("--headless --frames 120 --seed 3 --data-dir " + data.Path().string() +
                          " --scene '" + GetParam() + "'",
                      exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(printed.find("120 frames"), std::string::npos) << printed;
}

// Gives two scenes for each arena, so an arena added to the catalog is covered without a change
// here.
std::vector<std::string> ArenaSceneNames() {
    std::vector<std::string> names;
    for (const char* arena : ArenaNames) {
        names.emplace_back(arena);
        names.push_back(BackdropSceneName(arena));
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ArenaSceneRun, ::testing::ValuesIn(ArenaSceneNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Removes what a case name may not contain. The names must still
                             // differ afterwards, since GoogleTest rejects duplicates.
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

} // namespace
} // namespace pombel
