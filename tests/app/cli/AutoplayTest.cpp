#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// The tables of a fixed-seed autoplay. Two runs agreeing cannot catch
// drift between commits or compilers; this can. Change it only on purpose,
// in a commit that says what changed the rounds and why.
constexpr uint64_t GoldenTwoRoundsSeed7 = 0x44d0fd223b1b6020ULL;

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// An autoplay on the saved game in `data` (a fresh one unless made before).
std::string Autoplay(const test::TempFolder& data, const std::string& arguments) {
    int exitCode = -1;
    const std::string out = test::RunGame(
        "--headless --autoplay " + arguments + " --data-dir " + data.Path().string(), exitCode);
    EXPECT_EQ(exitCode, 0) << arguments;
    return out;
}

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                          std::sregex_iterator()));
}

// A saved game of its own that two runs with other seeds share: the drawn
// player name is then the same, and any difference is the play's.
void SaveWithSeed(const test::TempFolder& data, int seed) {
    int exitCode = -1;
    test::RunGame("--headless --frames 0 --seed " + std::to_string(seed) + " --data-dir " +
                      data.Path().string(),
                  exitCode);
    ASSERT_EQ(exitCode, 0);
}

TEST(Autoplay, SameSeedPrintsTheSameTablesOneForEachRound) {
    test::TempFolder first, second;
    const std::string tables = Autoplay(first, "--rounds 2 --seed 7");
    EXPECT_EQ(Autoplay(second, "--rounds 2 --seed 7"), tables);
    EXPECT_EQ(Count(tables, std::regex("^round \\d of 2, seed 7, ended in frame \\d+$",
                                       std::regex::multiline)),
              2)
        << tables;
    EXPECT_EQ(Count(tables, std::regex("^player: kills", std::regex::multiline)), 2) << tables;
    EXPECT_EQ(Count(tables, std::regex("^pay-out, round \\d: ", std::regex::multiline)), 2)
        << tables;
    EXPECT_EQ(Count(tables, std::regex("^saved totals: ", std::regex::multiline)), 1) << tables;
    EXPECT_EQ(Fnv1a(tables), GoldenTwoRoundsSeed7)
        << "the tables now hash to " << Hex(Fnv1a(tables)) << ":\n"
        << tables;
}

TEST(Autoplay, AnotherSeedPlaysAnotherRound) {
    test::TempFolder first, second;
    SaveWithSeed(first, 1);
    SaveWithSeed(second, 1);
    const std::string seven = Autoplay(first, "--seed 7");
    const std::string eight = Autoplay(second, "--seed 8");
    const auto withoutSeed = [](const std::string& text) {
        return std::regex_replace(text, std::regex("seed \\d+"), "seed S");
    };
    EXPECT_NE(withoutSeed(seven), withoutSeed(eight)) << seven;
}

// Each round goes through its results: the video on the first round (when
// Gutos were won), every reward pop-up confirmed (the first gear reward
// worn), continue pressed, and what the pay-out lines report is what the
// saved game holds at the end.
// A launch starts in the menu: every round is begun there with PLAY over
// the chosen arena's backdrop, and the results lead back to it.
TEST(Autoplay, BeginsEveryRoundFromTheMenuOverTheChosenArena) {
    test::TempFolder data;
    int exitCode = -1;
    std::string errors;
    const std::string out = test::RunGame("--headless --autoplay --rounds 2 --seed 5 --arena "
                                          "Dungeon --data-dir " +
                                              data.Path().string(),
                                          exitCode, errors);
    EXPECT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(
        Count(errors, std::regex("Autoplay: PLAY pressed in the menu over Dungeon \\(Menu\\)")), 2)
        << errors;
    EXPECT_EQ(Count(out, std::regex("^pay-out, round \\d: ", std::regex::multiline)), 2) << out;
    const auto saved = nlohmann::json::parse(
        test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode));
    EXPECT_EQ(saved["SelectedPlayLevel"]["value"], "Dungeon");
    EXPECT_EQ(saved["SelectedLevel"]["value"], "Dungeon (Menu)");
}

TEST(Autoplay, GoesThroughTheResultsRoundAfterRound) {
    test::TempFolder data;
    SaveWithSeed(data, 1);
    {
        // Five experience short of level 3, whose reward is a bandana.
        SqliteStore store;
        store.Open({.path = data / "store.db"});
        store.SetInt("Level", 2);
        store.SetInt("AccumulatedExperience", 385);
    }
    const std::string out = Autoplay(data, "--rounds 3 --seed 7");
    std::smatch first;
    ASSERT_TRUE(
        std::regex_search(out, first,
                          std::regex("^pay-out, round 1: Gutos (\\d+)( \\(video \\+(\\d+)\\))?.*, "
                                     "level 2 -> 3, rewards bp_head_bandana "
                                     "\\(head_bandana, worn\\)",
                                     std::regex::multiline)))
        << out;
    if (std::stoi(first[1]) > 0) {
        EXPECT_EQ(first[3], first[1]) << out; // the video doubles
    }
    EXPECT_EQ(Count(out, std::regex("^pay-out, round \\d: ", std::regex::multiline)), 3) << out;

    std::smatch totals;
    ASSERT_TRUE(std::regex_search(
        out, totals,
        std::regex("^saved totals: Gutos (\\d+), Crowns (\\d+), experience (\\d+), level (\\d+), "
                   "battle pass (\\d+), gear unlocked \\d+, wearing (.+)$",
                   std::regex::multiline)))
        << out;
    int exitCode = -1;
    const auto saved = nlohmann::json::parse(
        test::RunGame("--dump-store --data-dir " + data.Path().string(), exitCode));
    EXPECT_EQ(saved["Gutos"]["value"], std::stoi(totals[1]));
    EXPECT_EQ(saved["Crowns"]["value"], std::stoi(totals[2]));
    EXPECT_EQ(saved["AccumulatedExperience"]["value"], std::stoi(totals[3]));
    EXPECT_EQ(saved["Level"]["value"], std::stoi(totals[4]));
    EXPECT_NE(std::string(totals[6]).find("head_bandana"), std::string::npos) << out;
}

// The practice targets stand farther from the player's start than a blade
// reaches, so points mean the autopilot's drag made the fighter run.
TEST(Autoplay, ThePlayerRunsAndScoresOnTheBareRound) {
    test::TempFolder data;
    const std::string table = Autoplay(data, "--seed 7");
    std::smatch row;
    ASSERT_TRUE(std::regex_search(
        table, row, std::regex("^ +\\d+  .+? +(\\d+)  \\(player\\)$", std::regex::multiline)))
        << table;
    EXPECT_GT(std::stoi(row[1]), 0) << table;
}

} // namespace
} // namespace pombel
