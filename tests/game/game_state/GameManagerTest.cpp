/*
 * Follows the saved game state from launch to restart: seeding an empty store, migrating an old
 * one, currencies, the round flags, and what a second copy of the objects does. SaveManager must
 * wake before GameManager, since the saved keys have to be in place when they are read. Tests of
 * an existing save therefore fill the store before they call Launch, and the others start from an
 * empty one. GameManager's values are reached through the world, so they can be checked without
 * holding the object.
 */
#include "game/game_state/GameManager.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/store/KeyValueStore.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/SaveManager.h"
#include "game/services/AdsManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class GameStateTest : public test::GameFixture {
protected:
    // The process-wide objects as the first scene of a launch holds them.
    void Launch() {
        // Waking waits for the end of the scope. That is what lets SaveManager go first although
        // it is added last.
        World::BuildScope build(GetWorld());
        SceneObject& o = GetWorld().CreateObject("GameState");
        o.AddComponent<GameManager>();
        o.AddComponent<AdsManager>();
        o.AddComponent<SaveManager>(); // listed last, still wakes first
    }
    // The returned component may be destroyed in the next step, so callers keep it in a Ref and
    // not as a plain reference. The copy brings no AdsManager; the one from Launch does the
    // counting.
    GameManager& AnotherCopy() {
        World::BuildScope build(GetWorld());
        SceneObject& o = GetWorld().CreateObject("GameStateCopy");
        o.AddComponent<SaveManager>();
        return o.AddComponent<GameManager>();
    }
};

TEST_F(GameStateTest, FirstLaunchSeedsEveryKeyThenMigrates) {
    Launch();
    const KeyValueStore& s = GetStore();
    const std::string gear = "weapon_default,head_default,chest_default,legs_default,feet_default";
    struct IntKey {
        const char* key;
        int value;
    };
    for (const IntKey& k : {IntKey{"GameVersion", 1},
                            {"Level", 1},
                            {"GamesCount", 0},
                            {"Gutos", 0},
                            {"Crowns", 0},
                            {"AccumulatedExperience", 0},
                            {"MaxCombo", 0},
                            {"ShopButtonClicks", 0},
                            {"BattlePassButtonClicks", 0},
                            {"SettingsButtonClicks", 0}}) {
        EXPECT_TRUE(s.HasKey(k.key)) << k.key;
        // The fallback of -99 tells a stored 0 from a key that cannot be read as an integer.
        EXPECT_EQ(s.GetInt(k.key, -99), k.value) << k.key;
    }
    EXPECT_EQ(s.GetString("CurrentGear"), gear);
    EXPECT_EQ(s.GetString("UnlockedGear"), gear);
    EXPECT_TRUE(s.HasKey("UnlockedBattlePassItems"));
    EXPECT_EQ(s.GetString("UnlockedBattlePassItems", "x"), "");
    EXPECT_EQ(s.GetString("SelectedLevel"), "Forest (Menu)");
    EXPECT_EQ(s.GetString("SelectedPlayLevel"), "Forest");
    std::smatch digits;
    const std::string name = s.GetString("PlayerName");
    ASSERT_TRUE(std::regex_match(name, digits, std::regex("Pombel([0-9]{4})"))) << name;
    // The number is padded with zeros, and stoi reads it as decimal: "0042" gives 42.
    const int number = std::stoi(digits[1]);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 1399);
    EXPECT_FALSE(s.HasKey("ReviewRating"));
    // The launch is counted once the app-event service is ready (next frame).
    GetWorld().Step(test::FrameStep);
    // AppLaunches is 1 once the objects have woken, as the version 0 test shows, and the counted
    // launch adds one.
    EXPECT_EQ(s.GetInt("AppLaunches"), 2);
}

TEST_F(GameStateTest, PlayerNumbersAreFourDigitsOverTheWholeRange) {
    // The fixed seed makes the run repeatable. With 20000 draws over 1399 numbers each comes up
    // about 14 times, so both ends of the range are met.
    Random random(1);
    int lowest = 9999, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        auto& s = GetStore();
        // Seeding leaves an existing save alone, so the store is emptied to get a new name on each
        // pass.
        s.DeleteAll();
        SaveManager::SeedFirstLaunch(s, random);
        const std::string name = s.GetString("PlayerName");
        // "Pombel" is 6 characters and the number 4; the substr below skips the 6.
        ASSERT_EQ(name.size(), 10u) << name;
        const int n = std::stoi(name.substr(6));
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 1399);
}

TEST_F(GameStateTest, VersionZeroStoreGetsOnlyTheMigrationKeys) {
    KeyValueStore& s = GetStore();
    s.SetInt("GameVersion", 0);
    s.SetString("PlayerName", "Keeper");
    s.SetInt("Gutos", 321);
    s.SetString("CurrentGear", "weapon_axe");
    Launch();
    EXPECT_EQ(s.GetInt("GameVersion"), 1);
    EXPECT_EQ(s.GetInt("AppLaunches"), 1);
    EXPECT_EQ(s.GetInt("ShopButtonClicks", -1), 0);
    EXPECT_EQ(s.GetString("PlayerName"), "Keeper");
    EXPECT_EQ(s.GetInt("Gutos"), 321);
    EXPECT_EQ(s.GetString("CurrentGear"), "weapon_axe");
    // A stored GameVersion, even 0, means this is not a first launch. Seeding is skipped and Level
    // stays absent, while migration still adds its own keys.
    EXPECT_FALSE(s.HasKey("Level"));
    EXPECT_EQ(GameManager::Gutos(GetWorld()), 321);
}

TEST_F(GameStateTest, VersionOneStoreIsLeftAlone) {
    KeyValueStore& s = GetStore();
    s.SetInt("GameVersion", 1);
    s.SetInt("Gutos", 5);
    const auto before = s.Entries();
    // The two steps are called directly, without Launch, so the comparison covers them alone.
    SaveManager::SeedFirstLaunch(s, GetWorld().random);
    SaveManager::Migrate(s);
    EXPECT_EQ(s.Entries(), before);
}

TEST_F(GameStateTest, WrongTypedValuesReadAsDefaults) {
    KeyValueStore& s = GetStore();
    s.SetInt("GameVersion", 1);
    s.SetString("Gutos", "lots");
    // The text "7" is not converted to a number; the count falls back to 0.
    s.SetString("GamesCount", "7");
    Launch();
    EXPECT_EQ(GameManager::Gutos(GetWorld()), 0);
    EXPECT_EQ(GameManager::Instance(GetWorld())->count, 0);
}

TEST_F(GameStateTest, CurrenciesWriteThroughWithoutClamping) {
    Launch();
    GameManager::AddCoins(GetWorld(), 100);
    GameManager::AddCoins(GetWorld(), -150);
    GameManager::AddCrowns(GetWorld(), -1);
    // 100 - 150 goes below zero and stays there, both in the running value and in the store.
    EXPECT_EQ(GameManager::Gutos(GetWorld()), -50);
    EXPECT_EQ(GetStore().GetInt("Gutos"), -50);
    EXPECT_EQ(GameManager::Crowns(GetWorld()), -1);
    EXPECT_EQ(GetStore().GetInt("Crowns"), -1);
}

TEST_F(GameStateTest, GameStartCountsSavesThenLogs) {
    Launch();
    GameManager& game = *GameManager::Instance(GetWorld());
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    game.GameEnd(); // without a start: changes nothing
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    EXPECT_EQ(GetStore().GetInt("GamesCount"), 0);

    game.GameStart();
    EXPECT_TRUE(GameManager::GameStarted(GetWorld()));
    EXPECT_TRUE(GameManager::FirstSessionPlayed(GetWorld()));
    EXPECT_EQ(GetStore().GetInt("GamesCount"), 1);
    const auto event = LastEvent("fb_game_start");
    // The event carries the count after it was raised, so counting has to come before logging.
    EXPECT_EQ(event["fb_content_id"], "Game start count 1");
    EXPECT_EQ(event["fb_description"], "Game started 1 times");
    game.GameEnd();
    EXPECT_FALSE(GameManager::GameStarted(GetWorld()));
    // GameEnd clears the started flag but not this one, which the interstitial rule for later
    // copies depends on.
    EXPECT_TRUE(GameManager::FirstSessionPlayed(GetWorld()));
}

TEST_F(GameStateTest, LaterCopiesFollowTheInterstitialRule) {
    struct Case {
        int gamesCount;
        int interstitials;
        bool copyDestroyed;
    };
    // At count 1 the copy stays and no ad is asked for. From 2 on the copy is destroyed, and 3 and
    // 5 ask for an interstitial while 2 and 4 do not.
    const Case cases[] = {{1, 0, false}, {2, 0, true}, {3, 1, true}, {4, 0, true}, {5, 1, true}};
    for (const Case& c : cases) {
        // Starting over for each case keeps the opportunities of one from adding to the next.
        Relaunch();
        Launch();
        GameManager::Instance(GetWorld())->GameStart();
        // Written after GameStart, which raises and saves the count itself and would otherwise
        // change the number under test.
        GetStore().SetInt("GamesCount", c.gamesCount);
        AdsManager& ads = *AdsManager::Instance(GetWorld());
        Ref<GameManager> copy(AnotherCopy());
        GetWorld().Step(test::FrameStep);
        EXPECT_EQ(ads.InterstitialOpportunities(), c.interstitials) << c.gamesCount;
        EXPECT_EQ(!copy, c.copyDestroyed) << c.gamesCount;
        // Even the copy that survives at count 1 does not replace the first instance.
        EXPECT_NE(GameManager::Instance(GetWorld()), copy.Get()) << c.gamesCount;
    }
}

TEST_F(GameStateTest, CopiesBeforeTheFirstRoundNeverAskForAnInterstitial) {
    // Marks the store as an existing save, so seeding does not reset the 5 below.
    GetStore().SetInt("GameVersion", 1);
    GetStore().SetInt("GamesCount", 5);
    Launch();
    Ref<GameManager> copy(AnotherCopy());
    GetWorld().Step(test::FrameStep);
    // A count of 5 does ask for an interstitial once a round has been started; here GameStart was
    // not called in this launch.
    EXPECT_EQ(AdsManager::Instance(GetWorld())->InterstitialOpportunities(), 0);
    EXPECT_FALSE(copy);
}

TEST_F(GameStateTest, RestartLoadsTheMenuAfterTheRound) {
    GetWorld().Scenes().Register("Main (next)", [](Scene& scene) { scene.CreateObject("Menu"); });
    Launch();
    GameManager::Instance(GetWorld())->Restart();
    // No step is taken in between, so the scene has been loaded by the time Restart returns.
    EXPECT_NE(GetWorld().Find("Menu"), nullptr);
    EXPECT_NE(GameManager::Instance(GetWorld()), nullptr); // survives the load
}

} // namespace
} // namespace pombel
