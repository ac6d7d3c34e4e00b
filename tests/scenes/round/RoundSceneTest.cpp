#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/arena/ArenaSpawnList.h"
#include "game/arena/BonusExperienceItem.h"
#include "game/arena/RoundArena.h"
#include "game/arena/Spawner.h"
#include "game/arena/Targetable.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/ComboCounter.h"
#include "game/game_state/SaveManager.h"
#include "game/game_state/StatTracker.h"
#include "scenes/SceneCatalog.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/round/MainScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

class RoundScene : public test::GameFixture {
protected:
    // The round as a launch loads it, with `arena` saved as the chosen one
    // (the rest of the saved game as a first launch leaves it).
    void LoadRound(const std::string& arena) {
        Random seeding(1);
        SaveManager::SeedFirstLaunch(GetStore(), seeding);
        GetStore().SetString(SavedKeys::SelectedPlayLevel, arena);
        World& world = GetWorld();
        RegisterPrefabs(world);
        RegisterScenes(world.Scenes());
        world.Scenes().Load(MainSceneName);
        test::StepFrames(world, 2);
    }
};

struct ArenaCase {
    const char* name;
    const char* saved;
    const char* played;
    size_t errors;
};

class RoundArenaChoice : public RoundScene, public ::testing::WithParamInterface<ArenaCase> {};

TEST_P(RoundArenaChoice, TheRoundAddsTheSavedArenaOrElseTheForest) {
    LogCapture log;
    LoadRound(GetParam().saved);
    World& world = GetWorld();
    const auto open = world.Scenes().OpenScenes();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->Name(), MainSceneName);
    EXPECT_EQ(open[1]->Name(), GetParam().played);
    EXPECT_EQ(world.FindObjectOfType<RoundArena>()->PlayLevelName(), GetParam().played);
    EXPECT_EQ(log.Count(LogLevel::Error), GetParam().errors);
    // The spawner in "Main" took the arena's spawn list.
    const ArenaSpawnList* spawns = ArenaSpawnList::Of(world);
    ASSERT_NE(spawns, nullptr);
    EXPECT_FALSE(spawns->positions.empty());
    EXPECT_EQ(Spawner::Instance(world)->spawnPositions, spawns->positions);
}

INSTANTIATE_TEST_SUITE_P(Saved, RoundArenaChoice,
                         ::testing::Values(ArenaCase{"Forest", "Forest", "Forest", 0},
                                           ArenaCase{"Desert", "Desert", "Desert", 0},
                                           ArenaCase{"Dungeon", "Dungeon", "Dungeon", 0},
                                           ArenaCase{"UnknownName", "Nowhere", "Forest", 1},
                                           ArenaCase{"Missing", "", "Forest", 1},
                                           ArenaCase{"TheRoundItself", "Main", "Forest", 1},
                                           ArenaCase{"ABackdrop", "Desert (Menu)", "Forest", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundScene, PoolBeforeTheCountdownEndsThenMonstersPowerUpsAndTheCombo) {
    LoadRound("Desert");
    World& world = GetWorld();
    Spawner* spawner = Spawner::Instance(world);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->Pool().size(), 50u);
    EXPECT_EQ(spawner->characters.size(), 6u); // the player's fighter and the five bots
    test::StepSeconds(world, 4.5f);
    EXPECT_EQ(spawner->spawnablesCount, 0);

    test::StepSeconds(world, 2.0f); // the round has run for about 1.5 s
    // One every 0.3 s from the round's first frame; the bots may already
    // have struck one or two of them.
    int enabled = 0;
    for (const auto& monster : spawner->Pool())
        enabled += monster && monster->Object().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(enabled, spawner->spawnablesCount);
    EXPECT_GE(spawner->spawnablesCount, 2);
    EXPECT_EQ(world.FindObjectsOfType<BonusExperienceItem>().size(), 1u);
    // New objects of the round go to the arena's scene.
    EXPECT_EQ(world.FindObjectsOfType<BonusExperienceItem>().front()->Object().GetScene().Name(),
              "Desert");

    // The combo display in the overlay runs from the round's counter.
    ComboCounter* combo = ComboCounter::Instance(world);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->comboTMP && combo->comboCanvasGroup && combo->comboTimer);
    EXPECT_EQ(combo->comboCanvasGroup->Alpha(), 0.0f);
    combo->EnemySlain();
    combo->EnemySlain();
    test::StepFrames(world, 1);
    EXPECT_EQ(combo->comboTMP->GetText(), "2");
    EXPECT_EQ(combo->comboCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(StatTracker::Instance(world)->maxCombo, 2);
    EXPECT_EQ(GetStore().GetInt(SavedKeys::MaxCombo), 2);
    test::StepSeconds(world, combo->timeToReset + 0.1f);
    EXPECT_EQ(combo->comboCanvasGroup->Alpha(), 0.0f);
}

} // namespace
} // namespace pombel
