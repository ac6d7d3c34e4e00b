#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "scenes/arena/ArenaCatalog.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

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

TEST(SpawnPositionsTool, ReportsAFileItCannotWrite) {
    test::TempFolder folder;
    int exitCode = 0;
    test::RunGame("--tool spawn-positions Desert --out " +
                      (folder / "no" / "such" / "x.json").string(),
                  exitCode);
    EXPECT_EQ(exitCode, 1);
}

} // namespace
} // namespace pombel
