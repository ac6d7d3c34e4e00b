#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// The real game, headless, end to end: a round runs from the countdown to the
// end, and what it saved and reported is there afterwards. (A launch starts
// in the menu; the round scene is named.)
TEST(HeadlessRound, PlaysOneRoundAndKeepsWhatItSaved) {
    test::TempFolder data;
    const std::string dir = "--data-dir " + data.Path().string();
    int exitCode = -1;
    const std::string out = test::RunGame("--headless --seed 7 --scene Main " + dir, exitCode);
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("round over: games played 1,"), std::string::npos) << out;
    // 5 s countdown + 60 s round at 60 frames a second, and the two frames that end it.
    EXPECT_NE(out.find("3902 frames"), std::string::npos) << out;

    const auto store = nlohmann::json::parse(test::RunGame("--dump-store " + dir, exitCode));
    EXPECT_EQ(store["GamesCount"]["value"], 1);
    EXPECT_EQ(store["AppLaunches"]["value"], 2);
    EXPECT_EQ(store["GameVersion"]["value"], 1);

    std::istringstream lines(test::RunGame("--dump-events " + dir, exitCode));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        names.push_back(nlohmann::json::parse(line)["name"]);
    // The run stops in the frame the round ends, which reports the placement.
    EXPECT_EQ(names,
              (std::vector<std::string>{"fb_app_launch", "fb_game_start", "fb_match_placement"}));

    // A second launch counts on from what the first saved.
    test::RunGame("--headless --scene Main " + dir, exitCode);
    const auto again = nlohmann::json::parse(test::RunGame("--dump-store " + dir, exitCode));
    EXPECT_EQ(again["GamesCount"]["value"], 2);
    EXPECT_EQ(again["AppLaunches"]["value"], 3);
}

TEST(HeadlessRound, UnknownSceneIsAnError) {
    test::TempFolder data;
    int exitCode = 0;
    test::RunGame("--headless --scene Nowhere --data-dir " + data.Path().string(), exitCode);
    EXPECT_EQ(exitCode, 2);
}

} // namespace
} // namespace pombel
