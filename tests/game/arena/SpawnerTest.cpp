/*
 * Checks how the spawner fills the arena: a pool of inactive monsters drawn in order once the
 * round starts, power-ups created up to three of a kind, and a stop at the round's end. Some tests
 * start the round and let time run, while others call the draw, return and search methods
 * directly. Out and Lying count what is really in the world, so the spawner's own counters can be
 * held against it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/BonusExperienceItem.h"
#include "game/arena/InvulnerabilityItem.h"
#include "game/arena/Monster.h"
#include "game/arena/Slime.h"
#include "game/arena/Spawner.h"
#include "game/arena/SpeedBoostItem.h"
#include "game/arena/Targetable.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "tests/game/arena/ArenaTestScene.h"

namespace pombel {
namespace {

// A grid of spawn points one and a half units apart: more than the pool.
std::vector<glm::vec3> Grid() {
    // 13 x 13 = 169 points from -9 to 9 on both axes, against a default pool of 50.
    std::vector<glm::vec3> points;
    for (int x = -6; x <= 6; ++x)
        for (int z = -6; z <= 6; ++z)
            points.emplace_back(1.5f * static_cast<float>(x), 0.0f, 1.5f * static_cast<float>(z));
    return points;
}

class SpawnerTest : public test::ArenaScene {
protected:
    // Counts the pooled monsters that are active; a dead or not yet drawn one stays in the pool
    // but adds 0.
    int Out(const Spawner& spawner) {
        int out = 0;
        for (const Ref<Targetable>& t : spawner.Pool())
            out += t->Object().ActiveSelf();
        return out;
    }
    // Looks in the world and not at the spawner's counters, so a counter that drifts from the
    // items shows up.
    template <typename Item> size_t Lying() { return GetWorld().FindObjectsOfType<Item>().size(); }
};

TEST_F(SpawnerTest, BuildsItsPoolInactiveBeforeTheRoundAndSpawnsNothingUntilItStarts) {
    Spawner& spawner = MakeSpawner(Grid());
    EXPECT_EQ(spawner.Pool().size(), 50u);
    EXPECT_EQ(Out(spawner), 0);
    // Long enough for seven monsters at 0.3 s apart, had the spawner been running without a
    // started round.
    Play(2.0f);
    EXPECT_EQ(Out(spawner), 0);
    EXPECT_EQ(Lying<BonusExperienceItem>(), 0u);
    EXPECT_EQ(spawner.Pool().size(), 50u);
}

TEST_F(SpawnerTest, TheRoundsFirstFrameBringsOneMonsterAndOneOfEachPowerUp) {
    Spawner& spawner = MakeSpawner(Grid());
    StartRound();
    // A single frame, so the first monster and the first power-ups must come at once and not after
    // their intervals.
    Play(1.0f / 60.0f);
    EXPECT_EQ(spawner.spawnablesCount, 1);
    EXPECT_EQ(Out(spawner), 1);
    EXPECT_EQ(spawner.bonusExpCount, 1);
    EXPECT_EQ(spawner.invulnerabilityCount, 1);
    EXPECT_EQ(spawner.speedBoostCount, 1);
    EXPECT_EQ(Lying<BonusExperienceItem>(), 1u);
    EXPECT_EQ(Lying<InvulnerabilityItem>(), 1u);
    EXPECT_EQ(Lying<SpeedBoostItem>(), 1u);
}

TEST_F(SpawnerTest, CapsAtTheWholePoolAndThreeOfAKindThenRefillsOnTime) {
    Spawner& spawner = MakeSpawner(Grid());
    StartRound();
    // The fiftieth monster is due at 49 x 0.3 = 14.7 s and the third boost at 10 s, so both caps
    // are reached by now.
    Play(17.0f); // 50 spawns 0.3 s apart; power-ups at 0, 5, 10 s
    EXPECT_EQ(spawner.spawnablesCount, 50);
    EXPECT_EQ(Out(spawner), 50);
    EXPECT_EQ(Lying<SpeedBoostItem>(), 3u);
    EXPECT_EQ(spawner.speedBoostCount, 3);
    // Longer than a power-up's 5 s interval and many monster intervals, so a cap that leaked would
    // show here.
    Play(6.0f);
    EXPECT_EQ(Out(spawner), 50);
    EXPECT_EQ(Lying<SpeedBoostItem>(), 3u);

    // One monster dies and one boost is taken: each comes back after its interval.
    spawner.Pool()[7]->GetComponent<Monster>()->Die();
    SceneObject& boost = GetWorld().FindObjectsOfType<SpeedBoostItem>().front()->Object();
    // Both halves of a pick-up are done by hand: the item leaves the world and the spawner is
    // told, which frees a place under the cap of three.
    boost.Destroy();
    spawner.SpeedBoostPickedUp();
    // Just short of the 0.3 s interval; the 0.1 s that follows takes it past, to 0.35 s.
    Play(0.25f);
    EXPECT_EQ(Out(spawner), 49);
    Play(0.1f);
    EXPECT_EQ(Out(spawner), 50);
    EXPECT_TRUE(spawner.Pool()[7]->Object().ActiveSelf()); // the first one back in the pool
    // 4.85 s since the boost was taken, still short of 5; the next 0.3 s makes it 5.15 s.
    Play(4.5f);
    EXPECT_EQ(spawner.speedBoostCount, 2);
    Play(0.3f);
    EXPECT_EQ(spawner.speedBoostCount, 3);
    EXPECT_EQ(Lying<SpeedBoostItem>(), 3u);
}

// A point is refused only when a pooled monster (out or lying where it
// died) and a fighter are both within 1 of it.
struct SuitabilityCase {
    const char* name;
    bool monsterNear;
    bool monsterOut;
    bool fighterNear;
    bool suitable;
};

class Suitability : public SpawnerTest, public ::testing::WithParamInterface<SuitabilityCase> {};

TEST_P(Suitability, APointIsRefusedOnlyWithAMonsterAndAFighterNear) {
    const SuitabilityCase& c = GetParam();
    const glm::vec3 point{2, 0, 2};
    // A near fighter is 0.6 from the point and a near monster 0.8, on different axes and both
    // inside the limit of 1; the far places are more than 8 away.
    MakeFighter(c.fighterNear ? point + glm::vec3(0.6f, 0, 0) : glm::vec3(-8, 0, -8));
    Spawner& spawner = MakeSpawner({point}, 1);
    SceneObject& monster = spawner.Pool().front()->Object();
    monster.GetTransform().SetPosition(c.monsterNear ? point + glm::vec3(0, 0, -0.8f)
                                                     : glm::vec3(8, 0, 8));
    monster.SetActive(c.monsterOut);
    // No time is played after the moves, so the answer has to come from the places as they were
    // just set.
    EXPECT_EQ(spawner.IsPositionSuitable(point), c.suitable);
}

// The last two cases differ only in whether the monster is out, and both are refused: a dead
// monster still blocks the point.
INSTANTIATE_TEST_SUITE_P(
    Points, Suitability,
    ::testing::Values(SuitabilityCase{"NobodyNear", false, false, false, true},
                      SuitabilityCase{"OnlyAFighterNear", false, false, true, true},
                      SuitabilityCase{"OnlyAMonsterNear", true, true, false, true},
                      SuitabilityCase{"MonsterAndFighterNear", true, true, true, false},
                      SuitabilityCase{"ADeadMonsterAndAFighterNear", true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, ThePoolsOrderDecidesWhichKindComesNext) {
    Spawner& spawner = MakeSpawner(Grid(), 6);
    std::vector<std::string> kinds;
    // The kinds are noted before anything is drawn, to compare with what the draw hands out later.
    for (const Ref<Targetable>& t : spawner.Pool())
        kinds.push_back(t->Object().Name());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(spawner.GetPooledObject(), spawner.Pool()[i].Get()) << i;
    // Monsters 0 to 2 are out and 1 goes back. The next draw must give 1 again and not go on to 3,
    // so the search starts from the front of the pool.
    spawner.ReturnPooledObject(*spawner.Pool()[1]);
    Targetable* next = spawner.GetPooledObject();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, spawner.Pool()[1].Get());
    EXPECT_EQ(next->Object().Name(), kinds[1]);
    // Three drawn, one returned and one drawn again: 3 - 1 + 1 = 3.
    EXPECT_EQ(spawner.spawnablesCount, 3);
}

TEST_F(SpawnerTest, MonstersStandOnTheSpawnPointPowerUpsAtTheirTemplatesHeight) {
    const glm::vec3 point{3.0f, 0.0f, -2.0f};
    Spawner& spawner = MakeSpawner({point});
    Targetable* monster = spawner.GetPooledObject();
    ASSERT_NE(monster, nullptr);
    // Its agent holds it on the mesh, a hair above the point.
    EXPECT_LT(glm::distance(monster->GetTransform().Position(), point), 1e-3f);
    // The stored spawn position is where the monster really stands after its agent has placed it,
    // not the raw point.
    EXPECT_EQ(monster->GetComponent<Monster>()->SpawnPosition(),
              monster->GetTransform().Position());

    // Called directly, with no round started, so exactly one star is expected.
    spawner.SpawnBonusExp();
    const auto stars = GetWorld().FindObjectsOfType<BonusExperienceItem>();
    ASSERT_EQ(stars.size(), 1u);
    const glm::vec3 at = stars.front()->GetTransform().Position();
    EXPECT_EQ(at.x, point.x);
    EXPECT_EQ(at.z, point.z);
    // A second star straight from the template gives the height to compare with. It is made after
    // the stars were counted, or there would be two.
    const Ref<SceneObject> plain =
        Prefabs(GetWorld()).Instantiate(GetWorld(), PrefabId::BonusExpItem);
    EXPECT_EQ(at.y, plain->GetTransform().Position().y);
    // Guards the check above: if the template's height equalled the point's, it could not tell the
    // two apart.
    EXPECT_NE(at.y, point.y);
}

TEST_F(SpawnerTest, TheClosestMonsterOutIsFoundAndTiesGoToTheEarlierInThePool) {
    Character& bot = MakeFighter({0, 0, 0});
    Spawner& spawner = MakeSpawner(Grid(), 4);
    // None of the pooled monsters is out yet, so there is nothing to find and the result is null.
    EXPECT_EQ(spawner.FindClosestSpawnableWorldPosition(bot.GetTransform()), nullptr);
    // Distances from the bot at the origin are 6, 3, 3 and 2, in pool order.
    const glm::vec3 places[] = {{6, 0, 0}, {0, 0, 3}, {-3, 0, 0}, {0, 0, 2}};
    for (size_t i = 0; i < 4; ++i) {
        SceneObject& m = spawner.Pool()[i]->Object();
        m.GetTransform().SetPosition(places[i]);
        m.SetActive(i != 3); // the nearest of all is in the pool, not out
    }
    Transform* closest = spawner.FindClosestSpawnableWorldPosition(bot.GetTransform());
    EXPECT_EQ(closest, &spawner.Pool()[1]->GetTransform()); // 3 away, before the other at 3
}

TEST_F(SpawnerTest, WithNoSuitablePointTheDrawGivesUpAndTheSpawnIsSkipped) {
    const glm::vec3 point{1, 0, 1};
    MakeFighter(point);
    Spawner& spawner = MakeSpawner({point}, 2);
    // The monsters are inactive, yet lying at the point together with the fighter they make it
    // unsuitable, and there is no other point to draw.
    for (const Ref<Targetable>& t : spawner.Pool())
        t->GetTransform().SetPosition(point);
    // Capturing begins before the round starts, so the very first failed draw is recorded.
    LogCapture log;
    StartRound();
    Play(1.0f);
    EXPECT_EQ(spawner.spawnablesCount, 0);
    EXPECT_EQ(Out(spawner), 0);
    EXPECT_EQ(spawner.bonusExpCount, 0);
    EXPECT_EQ(Lying<BonusExperienceItem>(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u); // once, not every try
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no suitable spawn position"));
}

TEST_F(SpawnerTest, AtTheRoundsEndItStopsAndTheMonstersOutStandStill) {
    Character& fighter = MakeFighter({-9, 0, -9});
    Spawner& spawner = MakeSpawner(Grid());
    StartRound();
    Play(1.0f);
    const int out = Out(spawner);
    // Makes sure that some monsters are out, or the loop below would check nothing.
    ASSERT_GT(out, 1);
    EndRound();
    Play(0.1f);
    for (const Ref<Targetable>& t : spawner.Pool()) {
        if (t->Object().ActiveSelf()) {
            EXPECT_TRUE(t->GetComponent<NavAgent>()->IsStopped());
        }
    }
    // Time for several more monsters at 0.3 s apart; the number out must not change.
    Play(2.0f);
    EXPECT_EQ(Out(spawner), out);
    // A blade that still touches one scores nothing now.
    SceneObject& blade = GiveBlade(fighter);
    // The strike lands on a monster that is out. It must neither leave the arena nor give the
    // fighter a coin.
    Strike(blade, spawner.FindClosestSpawnableWorldPosition(fighter.GetTransform())->Object());
    Play(0.1f);
    EXPECT_EQ(Out(spawner), out);
    EXPECT_EQ(fighter.inventory->CollectedCount(), 0);
}

} // namespace
} // namespace pombel
