/*
 * Checks a monster's life in the arena: idling, wandering, dying to a blade, coming back and
 * leaving its death effect. Most cases start the round, place fighters and a monster apart, play a
 * few frames to settle, then cause one event and play on so the world can react before the checks.
 * Lives are made by switching the object off and on, which takes a new spawn point and a new
 * wander radius.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/Egglet.h"
#include "game/arena/Ghost.h"
#include "game/arena/Slime.h"
#include "game/arena/Spawner.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/game_state/ComboCounter.h"
#include "tests/game/arena/ArenaTestScene.h"

namespace pombel {
namespace {

class MonsterTest : public test::ArenaScene {
protected:
    // The component is dereferenced unchecked, so the Slime template must carry a Slime; the first
    // test below checks that it does.
    Slime& MakeSlime(glm::vec3 at = {}) {
        return *MakeMonster(PrefabId::Slime, at).GetComponent<Slime>();
    }
};

TEST_F(MonsterTest, EveryKindIsAMonsterOfItsOwnWithItsTemplatesNumbers) {
    EXPECT_NE(MakeMonster(PrefabId::Slime, {}).GetComponent<Slime>(), nullptr);
    EXPECT_NE(MakeMonster(PrefabId::Ghost, {}).GetComponent<Ghost>(), nullptr);
    Egglet* egglet = MakeMonster(PrefabId::Egglet, {}).GetComponent<Egglet>();
    ASSERT_NE(egglet, nullptr);
    EXPECT_LE(egglet->wanderMinDistance, egglet->wanderMaxDistance);
    EXPECT_EQ(egglet->deathParticleSystemGameobject, PrefabId::EggletPuff);
    // States are compared by address, which works as long as Idle() returns the same object on
    // each call.
    EXPECT_EQ(egglet->state, &EggletState::Idle());
}

TEST_F(MonsterTest, SitsIdleUntilTheRoundStartsThenWanders) {
    Slime& slime = MakeSlime({2, 0, 2});
    Play(1.0f);
    EXPECT_EQ(slime.state, &SlimeState::Idle());
    EXPECT_FALSE(slime.Agent()->HasPath());

    StartRound();
    Play(0.1f);
    EXPECT_EQ(slime.state, &SlimeState::Wander());
    EXPECT_TRUE(slime.Agent()->HasPath());
    const glm::vec3 goal = slime.Agent()->Destination();
    // WanderMaxDistance() is the radius of the current life, not the upper bound in the field
    // wanderMaxDistance. The margin allows for float rounding.
    EXPECT_LE(glm::distance(goal, slime.SpawnPosition()), slime.WanderMaxDistance() + 1e-3f);
}

// The player's blade counts a combo kill and plays one of the hit cues; a
// bot's blade only scores.
struct StrikeCase {
    const char* name;
    bool byPlayer;
};

// MonsterTest already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class MonsterStrike : public MonsterTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(MonsterStrike, DiesAtTheTouchAndPaysTheBladesOwner) {
    LoadSounds();
    ComboCounter& combo = MakeCombo();
    StartRound();
    // The striker stands 4 units from the slime at the origin, so the two begin apart and the kill
    // comes from the Strike below.
    Character& striker = MakeFighter({4, 0, 0}, GetParam().byPlayer);
    SceneObject& blade = GiveBlade(striker);
    Slime& slime = MakeSlime();
    Play(0.1f);

    Strike(blade, slime.Object());
    Play(0.1f);
    // A kill switches the object off instead of destroying it, so the reference can still be read
    // here.
    EXPECT_FALSE(slime.Object().ActiveSelf());
    EXPECT_GE(striker.inventory->CollectedCount(), Monster::MinPoints);
    EXPECT_LE(striker.inventory->CollectedCount(), Monster::MaxPoints);
    EXPECT_EQ(striker.Score(), striker.inventory->CollectedCount());
    const int expected = GetParam().byPlayer ? 1 : 0;
    EXPECT_EQ(combo.comboCount, expected);
    EXPECT_EQ(PlayCount("MonsterHit"), expected);
}

INSTANTIATE_TEST_SUITE_P(Strikers, MonsterStrike,
                         ::testing::Values(StrikeCase{"ThePlayer", true},
                                           StrikeCase{"ABot", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a collider tagged "Weapon" kills: a fighter walking into a monster,
// or any other collider, leaves it be.
struct ToucherCase {
    const char* name;
    const char* tag;
    bool trigger;
};

class MonsterTouch : public MonsterTest, public ::testing::WithParamInterface<ToucherCase> {};

TEST_P(MonsterTouch, NothingButAWeaponHurtsIt) {
    StartRound();
    Character& fighter = MakeFighter({4, 0, 0});
    Slime& slime = MakeSlime();
    Play(0.1f);
    // Hung under the fighter, so that a touch wrongly taken for a weapon's would have an owner to
    // pay, and the inventory check below could show it.
    SceneObject& toucher = GetWorld().CreateObject("Toucher", &fighter.GetTransform());
    toucher.SetTag(GetParam().tag);
    auto& box = toucher.AddComponent<BoxCollider>();
    box.isTrigger = GetParam().trigger;
    box.size = glm::vec3(0.4f);
    Strike(toucher, slime.Object());
    Play(0.1f);
    EXPECT_TRUE(slime.Object().ActiveSelf());
    EXPECT_EQ(fighter.inventory->CollectedCount(), 0);
}

TEST_F(MonsterTest, AFightersBodyWalkingIntoItDoesNothing) {
    StartRound();
    Character& fighter = MakeFighter({4, 0, 0});
    Slime& slime = MakeSlime();
    Play(0.1f);
    // Puts the fighter right on top of the slime, so their bodies overlap without any blade being
    // involved.
    fighter.GetTransform().SetPosition(slime.GetTransform().Position());
    Play(0.1f);
    EXPECT_TRUE(slime.Object().ActiveSelf());
    EXPECT_EQ(fighter.inventory->CollectedCount(), 0);
}

// The first two cases differ only in being a trigger or solid; the last two keep the trigger and
// change the tag.
INSTANTIATE_TEST_SUITE_P(Touchers, MonsterTouch,
                         ::testing::Values(ToucherCase{"UntaggedTrigger", "Untagged", true},
                                           ToucherCase{"UntaggedSolid", "Untagged", false},
                                           ToucherCase{"FightersTag", Tags::Character, true},
                                           ToucherCase{"StarTag", Tags::Star, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterTest, TwoBladesInOneStepScoreOnceAndFreeOneSlot) {
    StartRound();
    Character& first = MakeFighter({4, 0, 0});
    Character& second = MakeFighter({-4, 0, 0});
    SceneObject& bladeA = GiveBlade(first);
    SceneObject& bladeB = GiveBlade(second);
    Spawner& spawner = MakeSpawner({{0, 0, 6}}, 3);
    Play(0.05f); // the first monster is out
    // Asserted, not just expected, because the next statement dereferences the monster it finds.
    ASSERT_EQ(spawner.spawnablesCount, 1);
    SceneObject& monster =
        spawner.FindClosestSpawnableWorldPosition(first.GetTransform())->Object();
    // A spawn during the strikes would raise the count again and hide whether the kill freed its
    // slot.
    spawner.timeLeft = 100.0f; // no more spawns meanwhile

    // Both strikes come before the next Play, so neither blade gets a frame to itself.
    Strike(bladeA, monster);
    Strike(bladeB, monster);
    Play(0.1f);
    EXPECT_FALSE(monster.ActiveSelf());
    EXPECT_EQ(spawner.spawnablesCount, 0);
    const int a = first.inventory->CollectedCount();
    const int b = second.inventory->CollectedCount();
    // True when exactly one of the two was paid; both paid or both empty fails.
    EXPECT_TRUE((a == 0) != (b == 0)) << a << " and " << b;
    EXPECT_GE(a + b, Monster::MinPoints);
    EXPECT_LE(a + b, Monster::MaxPoints);
}

TEST_F(MonsterTest, ReEnabledItWandersRoundItsNewPointWithANewRadius) {
    StartRound();
    Slime& slime = MakeSlime({-5, 0, -5});
    Play(0.5f);
    const float firstRadius = slime.WanderMaxDistance();
    // Where it stands once its agent has it on the mesh.
    EXPECT_LT(glm::distance(slime.SpawnPosition(), glm::vec3(-5, 0, -5)), 1e-3f);

    slime.Object().SetActive(false);
    const glm::vec3 next{6, 0, 5};
    // Moved while switched off, because the spawn point is taken when the object is enabled. The
    // checks right after SetActive(true) play no frame, so the new point and radius must be set by
    // then.
    slime.GetTransform().SetPosition(next);
    slime.Object().SetActive(true);
    EXPECT_LT(glm::distance(slime.SpawnPosition(), next), 1e-3f);
    EXPECT_NE(slime.WanderMaxDistance(), firstRadius);
    EXPECT_GE(slime.WanderMaxDistance(), slime.wanderMinDistance);
    EXPECT_LE(slime.WanderMaxDistance(), slime.wanderMaxDistance);
    EXPECT_EQ(slime.state, &SlimeState::Wander()); // stays wandering
    // Samples the goal over ten seconds of wandering. The old point lies almost 15 units from the
    // new one, so goals still drawn round it would tend to fall outside the radius.
    for (int walk = 0; walk < 20; ++walk) {
        Play(0.5f);
        EXPECT_LE(glm::distance(slime.Agent()->Destination(), next),
                  slime.WanderMaxDistance() + 1e-3f);
    }
}

// With both bounds the same, every life has exactly that radius; with both
// 0 the monster keeps aiming at its own spawn point and stands there.
class MonsterRadius : public MonsterTest, public ::testing::WithParamInterface<float> {};

TEST_P(MonsterRadius, EqualBoundsGiveThatRadiusEveryLife) {
    StartRound();
    SceneObject& object = MakeMonster(PrefabId::Ghost, {1, 0, 1});
    Ghost& ghost = *object.GetComponent<Ghost>();
    for (int life = 0; life < 3; ++life) {
        object.SetActive(false);
        // Both bounds are set while the ghost is off, since the radius is chosen on enabling. The
        // ghost is not moved between lives, so each one starts where the last ended.
        ghost.wanderMinDistance = ghost.wanderMaxDistance = GetParam();
        object.SetActive(true);
        EXPECT_EQ(ghost.WanderMaxDistance(), GetParam());
        Play(1.0f);
    }
    // Only the zero radius fixes where the ghost ends up; with 2.5 it may have wandered off over
    // the three lives.
    if (GetParam() == 0.0f) {
        EXPECT_LT(glm::distance(ghost.GetTransform().Position(), glm::vec3(1, 0, 1)), 0.05f);
    }
}

// gtest allows only letters, digits and underscores in these names, so 2.5 has to be spelled out.
INSTANTIATE_TEST_SUITE_P(Radii, MonsterRadius, ::testing::Values(0.0f, 2.5f), [](const auto& info) {
    return info.param == 0.0f ? std::string("Zero") : std::string("TwoAndAHalf");
});

TEST_F(MonsterTest, PushesNeverLeaveItMoving) {
    StartRound();
    Slime& slime = MakeSlime();
    Play(0.1f);
    for (int frame = 0; frame < 10; ++frame) {
        // The push is repeated before each frame, so the velocity must be cleared every time and
        // not just once.
        slime.rb->velocity = {6.0f, 0.0f, -3.0f};
        Play(1.0f / 60.0f);
        EXPECT_EQ(slime.rb->velocity, glm::vec3(0.0f));
    }
}

TEST_F(MonsterTest, TheDeathEffectGoesTwoSecondsAfterTheKill) {
    StartRound();
    Slime& slime = MakeSlime({3, 0, 3});
    Play(0.1f);
    // Read just before the kill, with no frame between, because the slime wanders and the effect
    // must appear exactly where it died.
    const glm::vec3 at = slime.GetTransform().Position();
    slime.Die();
    Play(0.05f);
    SceneObject* puff = GetWorld().Find(PrefabId::SlimePuff);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->GetTransform().Position(), at);
    EXPECT_FALSE(slime.Object().ActiveSelf()); // gone at once
    // Brings the time since the kill to 1.90 s, just short of the two seconds; the 0.15 s after it
    // reaches 2.05 s, when the effect must be gone.
    Play(1.85f);
    EXPECT_NE(GetWorld().Find(PrefabId::SlimePuff), nullptr);
    Play(0.15f);
    EXPECT_EQ(GetWorld().Find(PrefabId::SlimePuff), nullptr);
}

} // namespace
} // namespace pombel
