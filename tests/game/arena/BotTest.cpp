#include "game/arena/Bot.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/tween/TweenManager.h"
#include "game/arena/BotFlee.h"
#include "game/arena/BotIdle.h"
#include "game/arena/BotSeek.h"
#include "game/arena/BotState.h"
#include "game/arena/InGameSkinManager.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Inventory.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "tests/game/arena/FightersTestScene.h"

namespace pombel {
namespace {

// Looks for the tests: a fighter model holding no weapon, one or two.
constexpr const char* BareLook = "TestLook.Bare";
constexpr const char* SwordLook = "TestLook.Sword";
constexpr const char* DaggersLook = "TestLook.Daggers";

void RegisterTestLooks(World& world) {
    const auto look = [](std::vector<std::pair<EquipmentSlot, const char*>> weapons) {
        return [weapons](SceneObject& root) {
            BuildFighterModel(root);
            Equipment& equipment = root.AddComponent<Equipment>();
            equipment.FindAttachPoints();
            for (const auto& [slot, id] : weapons)
                equipment.Equip(slot, id);
        };
    };
    PrefabRegistry& prefabs = Prefabs(world);
    prefabs.Register(BareLook, look({}));
    prefabs.Register(SwordLook, look({{EquipmentSlot::RightHand, PrefabId::Sword}}));
    prefabs.Register(DaggersLook, look({{EquipmentSlot::RightHand, PrefabId::Dagger},
                                        {EquipmentSlot::LeftHand, PrefabId::Dagger}}));
}

class BotTest : public test::FightersScene {
protected:
    explicit BotTest(const char* look = SwordLook) {
        RegisterTestLooks(GetWorld());
        MakeOutfitter({look});
        bot = &MakeBot({0, 0, 0}, "Bot1");
    }
    Animator& Anim() const { return *bot->animator; }
    float AttackWeight() const { return Anim().GetLayerWeight(Bot::AttackLayer); }
    glm::vec3 Position() const { return bot->GetTransform().Position(); }
    glm::vec3 Destination() const { return bot->agent->Destination(); }
    TweenManager& TweenList() { return Tweens(GetWorld()); }

    Bot* bot = nullptr;
};

// ---------------------------------------------------------------- before the round

// Idle until the round runs, with a monster in reach: no attack, no path;
// the walk follows the (zero) velocity. The first running frame seeks.
TEST_F(BotTest, IdlesBeforeTheRoundWithoutTouchingTheAttackLayer) {
    MakeMonster({0, 0, 2.6f});
    Anim().SetFloat("Forward", 0.8f);
    Play(1.0f);
    EXPECT_EQ(&bot->State(), static_cast<BotState*>(&BotState::Idle));
    EXPECT_EQ(bot->State().Id(), BotState::State::STATE_IDLE);
    EXPECT_EQ(AttackWeight(), 0.0f);
    EXPECT_FALSE(TweenList().IsRunning(bot->layerWeightOnID));
    EXPECT_NEAR(Anim().GetFloat("Forward"), 0.0f, 1e-3f);
    EXPECT_FALSE(bot->agent->HasPath());
    EXPECT_NEAR(glm::distance(Position(), glm::vec3(0.0f)), 0.0f, 1e-3f);

    StartRound();
    Play(1.0f / 60.0f);
    EXPECT_EQ(&bot->State(), static_cast<BotState*>(&BotState::Seeking));
    EXPECT_EQ(bot->State().Id(), BotState::State::STATE_SEEK);
    EXPECT_EQ(BotState::Fleeing.Id(), BotState::State::STATE_FLEE);
    EXPECT_EQ(static_cast<int>(BotState::State::STATE_FLEE), 2);
}

TEST_F(BotTest, TakesItsIdsFromItsNameAndANameFromTheOutfitter) {
    EXPECT_EQ(bot->layerWeightOnID, "Bot1AnimWeightOn");
    EXPECT_EQ(bot->layerWeightOffID, "Bot1AnimWeightOff");
    EXPECT_EQ(bot->character->CharacterName(), InGameSkinManager::Instance(GetWorld())->names[0]);
}

// ---------------------------------------------------------------- seeking

// Every frame the closest active monster; with none active the bot keeps
// going where it was going.
TEST_F(BotTest, ChasesTheClosestActiveMonsterEveryFrame) {
    SceneObject& near = MakeMonster({4, 0, 0});
    SceneObject& far = MakeMonster({-9, 0, 0});
    StartRound();
    Play(2.0f / 60.0f); // the first running frame turns to seeking, the next seeks
    EXPECT_NEAR(glm::distance(Destination(), glm::vec3(4, 0, 0)), 0.0f, 0.05f);
    EXPECT_EQ(bot->target.Get(), &near);

    near.SetActive(false);
    Play(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(Destination(), glm::vec3(-9, 0, 0)), 0.0f, 0.05f);

    far.GetTransform().SetPosition({-9, 0, 5}); // a monster on the move is followed
    Play(1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(Destination(), glm::vec3(-9, 0, 5)), 0.0f, 0.05f);

    far.SetActive(false);
    Play(0.5f);
    EXPECT_EQ(bot->target.Get(), nullptr);
    EXPECT_NEAR(glm::distance(Destination(), glm::vec3(-9, 0, 5)), 0.0f, 0.05f);
    EXPECT_LT(Position().x, -1.0f); // still on its way there
}

// ---------------------------------------------------------------- the chase

// Monsters walk slower than bots: one wandering is caught and slain, and
// so is one that stops where it is.
TEST_F(BotTest, CatchesAndSlaysAWanderingMonster) {
    SceneObject& monster = MakeMonster({0, 0, 8});
    StartRound();
    Play(6.0f);
    EXPECT_FALSE(monster.ActiveSelf());
    EXPECT_GT(bot->character->Score(), 0);
}

TEST_F(BotTest, ReachesAndSlaysAMonsterThatStops) {
    SceneObject& monster = MakeMonster({-7, 0, 7});
    StartRound();
    Play(0.5f);
    monster.GetComponent<NavAgent>()->SetStopped(true);
    Play(4.0f);
    EXPECT_FALSE(monster.ActiveSelf());
    EXPECT_GT(bot->character->Score(), 0);
}

// Targets set by hand before the round (an idle bot leaves its target be),
// counting the navigation's full path searches.
class BotChase : public BotTest {
protected:
    SceneObject& Marker(glm::vec3 at) {
        SceneObject& marker = GetWorld().CreateObject("Marker");
        marker.GetTransform().SetPosition(at);
        return marker;
    }
    void Chase(SceneObject& chased) {
        bot->SetTarget(&chased.GetTransform());
        Play(1.0f / 60.0f);
    }
    uint64_t Planned() { return Navigation(GetWorld()).PathsPlanned(); }
};

// A target strolling along has the path's end slid after it (once it
// strayed past the bot's follow tolerance from where it led); one that
// jumps far (a pooled monster back elsewhere) or another one chosen, even
// close by, gets a path of its own.
TEST_F(BotChase, SlidesAfterAStrollingTargetAndPlansForAJumpOrANewOne) {
    SceneObject& first = Marker({0, 0, 6});
    Chase(first);
    const uint64_t planned = Planned();
    for (int frame = 0; frame < 60; ++frame) { // 1 m at 1 m/s
        const glm::vec3 at = first.GetTransform().Position();
        first.GetTransform().SetPosition(at + glm::vec3(1.0f / 60.0f, 0, 0));
        Chase(first);
    }
    EXPECT_EQ(Planned(), planned);
    EXPECT_LT(glm::distance(Destination(), glm::vec3(1, 0, 6)), Bot::FollowTolerance);

    first.GetTransform().SetPosition({-8, 0, -8});
    Chase(first);
    EXPECT_EQ(Planned(), planned + 1);
    EXPECT_NEAR(glm::distance(Destination(), glm::vec3(-8, 0, -8)), 0.0f, 0.05f);

    SceneObject& second = Marker({-7.5f, 0, -8});
    Chase(second);
    EXPECT_EQ(Planned(), planned + 2);
    EXPECT_EQ(bot->target.Get(), &second);
    EXPECT_NEAR(glm::distance(Destination(), glm::vec3(-7.5f, 0, -8)), 0.0f, 0.05f);
}

// ---------------------------------------------------------------- the attack layer

class AttackLayer : public BotTest {
protected:
    AttackLayer() {
        bot->speed = 0.0f; // stands facing +z
        monster = &MakeMonster({0, 0, 2.6f});
        StartRound();
    }
    SceneObject* monster = nullptr;
};

// Raised once per approach: a raise that is running or done is never
// started again (restarted every frame, the weight would creep towards 1
// and not get there).
TEST_F(AttackLayer, RisesOncePerApproachAndFallsWhenNothingIsAhead) {
    Play(0.15f);
    EXPECT_GT(AttackWeight(), 0.0f);
    EXPECT_LT(AttackWeight(), 1.0f);
    EXPECT_TRUE(TweenList().IsRunning(bot->layerWeightOnID));
    Play(0.2f);
    EXPECT_EQ(AttackWeight(), 1.0f);
    EXPECT_EQ(Anim().CurrentStateName(Bot::AttackLayer), "Attack");
    Play(0.5f);
    EXPECT_FALSE(TweenList().IsRunning(bot->layerWeightOnID));
    EXPECT_EQ(AttackWeight(), 1.0f);

    monster->SetActive(false);
    Play(0.15f);
    EXPECT_TRUE(TweenList().IsRunning(bot->layerWeightOffID));
    EXPECT_GT(AttackWeight(), 0.0f);
    Play(0.2f);
    EXPECT_EQ(AttackWeight(), 0.0f);
}

// At time-out the bot stops where it is and lowers its weapon; it stays seeking.
TEST_F(AttackLayer, RoundEndStopsTheBotAndLowersTheWeapon) {
    Play(0.4f);
    ASSERT_EQ(AttackWeight(), 1.0f);
    bot->speed = 5.0f;
    monster->GetTransform().SetPosition({0, 0, 9});
    EndRound();
    const glm::vec3 at = Position();
    EXPECT_TRUE(bot->agent->IsStopped());
    EXPECT_TRUE(TweenList().IsRunning(bot->layerWeightOffID));
    Play(0.35f);
    EXPECT_EQ(AttackWeight(), 0.0f);
    Play(1.0f);
    EXPECT_NEAR(glm::distance(Position(), at), 0.0f, 1e-3f);
    EXPECT_EQ(&bot->State(), static_cast<BotState*>(&BotState::Seeking));
}

// ---------------------------------------------------------------- looks

struct LookCase {
    const char* label;
    const char* look;
    const char* controller;
};

void PrintTo(const LookCase& c, std::ostream* out) {
    *out << c.label;
}

class BotLook : public test::FightersScene, public ::testing::WithParamInterface<LookCase> {};

// The look's copy hangs on the bot as it is, its animator drives the bot
// (no root motion) with the controller for its weapon count.
TEST_P(BotLook, ChoosesTheControllerByTheLooksWeapons) {
    const LookCase& c = GetParam();
    RegisterTestLooks(GetWorld());
    MakeOutfitter({c.look});
    Bot& made = MakeBot({1, 0, 2});
    Transform* copy = made.GetTransform().Find(c.look);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(made.animator.Get(), copy->Object().GetComponent<Animator>());
    EXPECT_FALSE(made.animator->applyRootMotion);
    ASSERT_NE(made.animator->Controller(), nullptr);
    EXPECT_EQ(made.animator->Controller()->name, c.controller);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, BotLook,
    ::testing::Values(LookCase{"NoWeapon", BareLook, ControllerName::Fighter1H},
                      LookCase{"OneWeapon", SwordLook, ControllerName::Fighter1H},
                      LookCase{"TwoWeapons", DaggersLook, ControllerName::FighterDualWield}),
    [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- speed boost

// 1.2 times the agent's speed and the animation's rate while the boost
// lasts, then back.
TEST_F(BotTest, SpeedBoostRunsAndAnimatesOnePointTwoTimesFaster) {
    MakeMonster({0, 0, 14});
    StartRound();
    Play(0.6f); // up to speed
    const glm::vec3 a = Position();
    Play(0.5f);
    const glm::vec3 b = Position();
    EXPECT_FLOAT_EQ(bot->agent->speed, 5.0f);
    EXPECT_FLOAT_EQ(Anim().speed, 1.0f);
    bot->character->SetSpeedBoost();
    Play(0.3f); // up to the new speed
    const glm::vec3 c = Position();
    Play(0.5f);
    const glm::vec3 d = Position();
    EXPECT_FLOAT_EQ(bot->agent->speed, 6.0f);
    EXPECT_FLOAT_EQ(Anim().speed, 1.2f);
    EXPECT_NEAR(glm::distance(c, d) / glm::distance(a, b), 1.2f, 0.03f);
    Play(2.3f);
    EXPECT_FALSE(bot->character->IsSpeedBoosted());
    EXPECT_FLOAT_EQ(bot->agent->speed, 5.0f);
    EXPECT_FLOAT_EQ(Anim().speed, 1.0f);
}

// ---------------------------------------------------------------- being hit

// A blade of another fighter switched on inside the bot.
class BotHit : public BotTest {
protected:
    BotHit() {
        attacker = &MakeBot({8, 0, 8}, "Bot2");
        attacker->speed = 0.0f; // stays out of the way
        player = &MakePlayer({-8, 0, 8});
        bot->character->inventory->AddScore(25);
        StartRound();
        Play(0.1f);
    }
    SceneObject& Blade(SceneObject& owner, glm::vec3 facing, const char* tag = Tags::Weapon) {
        SceneObject& blade = GetWorld().CreateObject("Blade", &owner.GetTransform());
        blade.SetTag(tag);
        blade.SetActive(false);
        auto& box = blade.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(0.3f);
        // Behind the bot's back, clear of its own blade (which would strike the owner).
        blade.GetTransform().SetPosition(Position() + glm::vec3(0, 1, -0.3f));
        blade.GetTransform().LookAt(blade.GetTransform().Position() + facing);
        return blade;
    }
    // The blade comes and goes, as a swing's does.
    void Hit(SceneObject& owner, glm::vec3 facing = {0, 0, -1}, const char* tag = Tags::Weapon) {
        SceneObject& blade = Blade(owner, facing, tag);
        blade.SetActive(true);
        Play(0.05f);
        blade.Destroy();
    }
    Inventory& Coins(SceneObject& fighter) { return *fighter.GetComponent<Inventory>(); }

    Bot* attacker = nullptr;
    SceneObject* player = nullptr;
};

struct SideCase {
    const char* label;
    glm::vec3 facing;
    const char* tag;
    bool stuns;
};

void PrintTo(const SideCase& c, std::ostream* out) {
    *out << c.label;
}

class HitFromAnySide : public BotHit, public ::testing::WithParamInterface<SideCase> {};

// No test of the blow's direction: any blade stuns, takes the attack layer
// down at once, stops the bot and moves up to 20 coins to the attacker.
TEST_P(HitFromAnySide, StunsAndHandsTheCoinsOver) {
    const SideCase& c = GetParam();
    Anim().SetLayerWeight(Bot::AttackLayer, 1.0f);
    Hit(attacker->Object(), c.facing, c.tag);
    EXPECT_EQ(bot->character->IsStunned(), c.stuns);
    EXPECT_EQ(Coins(bot->Object()).CollectedCount(), c.stuns ? 5 : 25);
    EXPECT_EQ(Coins(attacker->Object()).CollectedCount(), c.stuns ? 20 : 0);
    EXPECT_EQ(Anim().GetBool("Stunned"), c.stuns);
    EXPECT_EQ(bot->agent->IsStopped(), c.stuns);
    if (c.stuns) {
        EXPECT_EQ(AttackWeight(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, HitFromAnySide,
                         ::testing::Values(SideCase{"FromTheFront", {0, 0, -1}, Tags::Weapon, true},
                                           SideCase{"FromBehind", {0, 0, 1}, Tags::Weapon, true},
                                           SideCase{"FromTheSide", {1, 0, 0}, Tags::Weapon, true},
                                           SideCase{
                                               "NotAWeapon", {0, 0, -1}, Tags::Character, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct CueCase {
    const char* label;
    bool byThePlayer;
    int cues;
};

void PrintTo(const CueCase& c, std::ostream* out) {
    *out << c.label;
}

class StunCue : public BotHit, public ::testing::WithParamInterface<CueCase> {};

TEST_P(StunCue, SoundsOnlyForThePlayersBlade) {
    const CueCase& c = GetParam();
    SceneObject& owner = c.byThePlayer ? *player : attacker->Object();
    Hit(owner);
    EXPECT_TRUE(bot->character->IsStunned());
    EXPECT_EQ(PlayCount("Stunned"), c.cues);
    EXPECT_EQ(Coins(owner).CollectedCount(), 20);
}

INSTANTIATE_TEST_SUITE_P(Blades, StunCue,
                         ::testing::Values(CueCase{"ThePlayers", true, 1},
                                           CueCase{"AnotherBots", false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// Nothing to drop: still stunned, and the attacker gains 0.
TEST_F(BotHit, ABotWithNoCoinsIsStillStunned) {
    while (Coins(bot->Object()).DropCoins() > 0) {
    }
    ASSERT_EQ(Coins(bot->Object()).CollectedCount(), 0);
    Hit(attacker->Object());
    EXPECT_TRUE(bot->character->IsStunned());
    EXPECT_EQ(Coins(attacker->Object()).CollectedCount(), 0);
    EXPECT_EQ(attacker->character->Score(), 0);
}

// 2 s stunned (weapons off, standing), then free and 2 s invulnerable
// behind the shield, walking again.
TEST_F(BotHit, StunThenInvulnerabilityThenFree) {
    MakeMonster({0, 0, -9});
    Play(0.3f);
    Hit(attacker->Object());
    const glm::vec3 at = Position();
    Play(1.9f);
    EXPECT_TRUE(bot->character->IsStunned());
    ASSERT_FALSE(bot->character->weapons.empty());
    EXPECT_FALSE(bot->character->weapons[0]->Enabled());
    EXPECT_NEAR(glm::distance(Position(), at), 0.0f, 1e-3f);
    Play(0.1f);
    EXPECT_FALSE(bot->character->IsStunned());
    EXPECT_TRUE(bot->character->IsInvulnerable());
    EXPECT_TRUE(bot->character->shieldsGameobject->ActiveSelf());
    EXPECT_TRUE(bot->character->weapons[0]->Enabled());
    EXPECT_FALSE(bot->agent->IsStopped());
    EXPECT_FALSE(Anim().GetBool("Stunned"));
    Play(2.05f);
    EXPECT_FALSE(bot->character->IsInvulnerable());
    EXPECT_LT(Position().z, at.z - 1.0f);
}

// While stunned "Forward" and "Turn" keep the values they had at the hit.
TEST_F(BotHit, WalkingParametersFreezeWhileStunned) {
    MakeMonster({-6, 0, -6});
    Play(0.4f);
    Hit(attacker->Object());
    const float forward = Anim().GetFloat("Forward");
    const float turn = Anim().GetFloat("Turn");
    EXPECT_GT(forward, 0.5f);
    Play(1.5f);
    EXPECT_EQ(Anim().GetFloat("Forward"), forward);
    EXPECT_EQ(Anim().GetFloat("Turn"), turn);
    Play(0.6f); // free again: they follow the agent once more
    EXPECT_NE(Anim().GetFloat("Forward"), forward);
}

struct SecondHitCase {
    const char* label;
    float after; // seconds after the first hit
    bool counts;
};

void PrintTo(const SecondHitCase& c, std::ostream* out) {
    *out << c.label;
}

class SecondHit : public BotHit, public ::testing::WithParamInterface<SecondHitCase> {};

// During the stun and the invulnerability after it a blade changes
// nothing: no sound, no coins.
TEST_P(SecondHit, CountsOnlyOnceTheBotIsFree) {
    const SecondHitCase& c = GetParam();
    Hit(*player);
    Play(c.after);
    Hit(*player);
    EXPECT_EQ(PlayCount("Stunned"), c.counts ? 2 : 1);
    EXPECT_EQ(Coins(*player).CollectedCount(), c.counts ? 25 : 20);
    EXPECT_EQ(Coins(bot->Object()).CollectedCount(), c.counts ? 0 : 5);
    EXPECT_EQ(bot->character->IsStunned(), c.counts || c.after < 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Moments, SecondHit,
                         ::testing::Values(SecondHitCase{"WhileStunned", 1.0f, false},
                                           SecondHitCase{"WhileInvulnerable", 3.0f, false},
                                           SecondHitCase{"OnceFree", 4.2f, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A stun that runs past the time-out ends with the bot still standing.
TEST_F(BotHit, AStunOutlastingTheRoundLeavesTheBotStanding) {
    MakeMonster({0, 0, -9});
    Play(0.3f);
    Hit(attacker->Object());
    EndRound();
    Play(2.2f);
    EXPECT_FALSE(bot->character->IsStunned());
    EXPECT_TRUE(bot->agent->IsStopped());
}

} // namespace
} // namespace pombel
