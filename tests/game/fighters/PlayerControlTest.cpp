#include "game/fighters/ThirdPersonCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/tween/TweenManager.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/ThirdPersonUserControl.h"
#include "game/game_state/NotificationManager.h"
#include "tests/game/fighters/FighterTestScene.h"

namespace pombel {
namespace {

constexpr glm::vec2 PressAt{300.0f, 500.0f};

class PlayerControlTest : public test::FighterScene {
protected:
    PlayerControlTest() {
        body = &MakePlayer();
        control = body->GetComponent<ThirdPersonUserControl>();
        mover = body->GetComponent<ThirdPersonCharacter>();
        character = body->GetComponent<Character>();
    }
    // A finger down at PressAt, dragged by `drag` pixels and held there.
    void Drag(glm::vec2 drag) {
        window.PressPointer(1, PressAt);
        window.MovePointer(1, PressAt + drag);
    }
    float SwingWeight() const { return mover->animator->GetLayerWeight(SwingLayer::Layer); }
    // Heading of the body in degrees, +x being 90.
    float Heading() const {
        const glm::vec3 f = body->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // An idle monster `distance` ahead of the player (+z).
    SceneObject& MonsterAhead(float distance) {
        return *Prefabs(GetWorld())
                    .Instantiate(GetWorld(), PrefabId::Slime,
                                 body->GetTransform().Position() + glm::vec3(0, 0, distance),
                                 glm::quat(1, 0, 0, 0));
    }

    SceneObject* body = nullptr;
    ThirdPersonUserControl* control = nullptr;
    ThirdPersonCharacter* mover = nullptr;
    Character* character = nullptr;
};

struct DragCase {
    const char* label;
    glm::vec2 drag; // pixels, y up
    float heading;  // degrees from +z towards +x
    float forward;  // run amount
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.label;
}

class DragHeading : public PlayerControlTest, public ::testing::WithParamInterface<DragCase> {};

// 100 pixels of drag is full speed; the fighter faces the drag at once.
TEST_P(DragHeading, FacesTheDragAtOnceAndRunsByItsLength) {
    const DragCase& c = GetParam();
    StartRound();
    Drag(c.drag);
    Play(0.1f);
    EXPECT_NEAR(control->moveDelta.x, c.drag.x / 100.0f, 1e-5f);
    EXPECT_NEAR(control->moveDelta.y, c.drag.y / 100.0f, 1e-5f);
    EXPECT_NEAR(mover->forwardAmount, c.forward, 1e-4f);
    EXPECT_NEAR(Heading(), c.heading, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragHeading,
                         ::testing::Values(DragCase{"UpRightFull", {60, 80}, 36.87f, 1.0f},
                                           DragCase{"UpRightHalf", {30, 40}, 36.87f, 0.5f},
                                           DragCase{"FarPastFullSpeed", {0, 400}, 0.0f, 1.0f},
                                           DragCase{"Right", {100, 0}, 90.0f, 1.0f},
                                           DragCase{"Left", {-50, 0}, -90.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerControlTest, InputCountsOnlyBetweenRoundStartAndEnd) {
    Drag({0, 80});
    Play(0.5f);
    EXPECT_EQ(control->moveDelta, glm::vec3(0.0f));
    EXPECT_EQ(mover->forwardAmount, 0.0f);
    StartRound();
    Play(0.1f);
    EXPECT_NEAR(control->moveDelta.y, 0.8f, 1e-5f);
    EndRound();
    EXPECT_EQ(control->moveDelta, glm::vec3(0.0f));
    window.MovePointer(1, PressAt + glm::vec2(100, 0));
    Play(0.2f);
    EXPECT_EQ(control->moveDelta, glm::vec3(0.0f));
}

// Pressed during the countdown and still held: steers at once at the start,
// measured from where it went down.
TEST_F(PlayerControlTest, APressBeforeTheStartSteersFromItsPressPoint) {
    window.PressPointer(1, {100, 100});
    Play(0.2f);
    window.MovePointer(1, {160, 180});
    Play(0.2f);
    StartRound();
    Play(1.0f / 60.0f);
    EXPECT_NEAR(control->moveDelta.x, 0.6f, 1e-5f);
    EXPECT_NEAR(control->moveDelta.y, 0.8f, 1e-5f);
    Play(0.1f);
    EXPECT_NEAR(Heading(), 36.87f, 0.01f);
}

// Something within reach ahead: the swing layer rises over 0.3 s and the
// attack plays; nothing ahead: it fades. Letting go keeps the layer as it
// was (nothing is cast without a drag) while "Forward" eases to 0.
TEST_F(PlayerControlTest, SwingsAtWhatIsAheadOnlyWhileSteering) {
    SceneObject& monster = MonsterAhead(2.6f);
    StartRound();
    Drag({0, 30}); // slowly, facing +z
    Play(0.15f);
    EXPECT_GT(SwingWeight(), 0.0f);
    EXPECT_LT(SwingWeight(), 1.0f);
    Play(0.25f);
    EXPECT_EQ(SwingWeight(), 1.0f);
    EXPECT_EQ(mover->animator->CurrentStateName(SwingLayer::Layer), "Attack");

    window.ReleasePointer(1, PressAt);
    monster.SetActive(false);
    Play(1.0f);
    EXPECT_EQ(SwingWeight(), 1.0f);
    EXPECT_NEAR(mover->animator->GetFloat("Forward"), 0.0f, 0.01f);

    Drag({0, 30});
    Play(0.4f);
    EXPECT_EQ(SwingWeight(), 0.0f);
}

TEST_F(PlayerControlTest, NoSwingBeforeTheRoundRuns) {
    MonsterAhead(2.6f);
    control->SetEnabled(false); // this test steers by hand
    for (int i = 0; i < 30; ++i) {
        mover->Move({0.0f, 1.0f, 0.0f});
        Play(1.0f / 60.0f);
    }
    EXPECT_EQ(SwingWeight(), 0.0f);
    EXPECT_GT(mover->animator->GetFloat("Forward"), 0.5f); // it still runs
}

// The animation plays 1.2 times faster and each step moves 1.2 times
// farther: about 1.44 times the ground per second.
TEST_F(PlayerControlTest, SpeedBoostCoversAboutOnePointFourFourTimesTheGround) {
    StartRound();
    Drag({0, 100});
    Play(1.0f); // up to speed
    const glm::vec3 a = body->GetTransform().Position();
    Play(0.5f);
    const glm::vec3 b = body->GetTransform().Position();
    character->SetSpeedBoost();
    Play(0.5f);
    const glm::vec3 c = body->GetTransform().Position();
    EXPECT_NEAR(mover->animator->speed, 1.2f, 1e-6f);
    EXPECT_NEAR(glm::distance(b, c) / glm::distance(a, b), 1.44f, 0.06f);
}

// A weapon trigger of another fighter reaches the player's volume.
class StunTest : public PlayerControlTest {
protected:
    StunTest() {
        LoadSounds();
        attacker = MakeFighters({"Attacker"}, -1, 0.0f)[0];
        attacker->GetTransform().SetPosition({8, 0, 8});
        character->inventory->AddScore(25);
        StartRound();
        Play(0.1f);
    }
    // A blade facing `facing`, switched on half a unit in front of the player.
    SceneObject& Blade(glm::vec3 facing, const char* tag = Tags::Weapon) {
        World& world = GetWorld();
        SceneObject& blade = world.CreateObject("Blade", &attacker->GetTransform());
        blade.SetTag(tag);
        blade.SetActive(false);
        auto& box = blade.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(0.3f);
        blade.GetTransform().SetPosition(body->GetTransform().Position() + glm::vec3(0, 1, 0.5f));
        blade.GetTransform().LookAt(blade.GetTransform().Position() + facing);
        return blade;
    }
    void Hit(glm::vec3 facing, const char* tag = Tags::Weapon) {
        Blade(facing, tag).SetActive(true);
        Play(0.05f);
    }
    Character* attacker = nullptr;
};

struct HitCase {
    const char* label;
    glm::vec3 facing;
    const char* tag;
    bool stuns;
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.label;
}

class HitDirection : public StunTest, public ::testing::WithParamInterface<HitCase> {};

// Only a blow from the front (or exactly across) stuns, and it costs the
// player up to 20 coins, which go to the attacker at once.
TEST_P(HitDirection, OnlyABlowFromTheFrontStuns) {
    const HitCase& c = GetParam();
    Hit(c.facing, c.tag);
    EXPECT_EQ(character->IsStunned(), c.stuns);
    EXPECT_EQ(PlayCount("Stunned"), c.stuns ? 1 : 0);
    EXPECT_EQ(character->inventory->CollectedCount(), c.stuns ? 5 : 25);
    EXPECT_EQ(attacker->inventory->CollectedCount(), c.stuns ? 20 : 0);
    EXPECT_EQ(mover->animator->GetBool("Stunned"), c.stuns);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, HitDirection,
    ::testing::Values(HitCase{"TowardsThePlayer", {0, 0, -1}, Tags::Weapon, true},
                      HitCase{"AwayFromThePlayer", {0, 0, 1}, Tags::Weapon, false},
                      HitCase{"Across", {1, 0, 0}, Tags::Weapon, true},
                      HitCase{"NotAWeapon", {0, 0, -1}, Tags::Character, false}),
    [](const auto& info) { return std::string(info.param.label); });

// 2 s stunned (weapons off, no steering, swing layer off at once), then 2 s
// invulnerable behind the shield, then free.
TEST_F(StunTest, StunThenInvulnerabilityThenFree) {
    Drag({0, 100});
    Play(0.3f);
    mover->animator->SetLayerWeight(SwingLayer::Layer, 1.0f);
    Hit({0, 0, -1});
    EXPECT_EQ(SwingWeight(), 0.0f);
    const float heading = Heading();
    window.MovePointer(1, PressAt + glm::vec2(100, 0)); // steering right is ignored
    Play(1.9f);
    EXPECT_TRUE(character->IsStunned());
    EXPECT_FALSE(character->weapons.empty());
    EXPECT_FALSE(character->weapons[0]->Enabled());
    EXPECT_NEAR(Heading(), heading, 1e-3f);
    Play(0.1f);
    EXPECT_FALSE(character->IsStunned());
    EXPECT_TRUE(character->IsInvulnerable());
    EXPECT_TRUE(character->shieldsGameobject->ActiveSelf());
    EXPECT_TRUE(character->weapons[0]->Enabled());
    EXPECT_NEAR(Heading(), 90.0f, 0.01f);
    Play(2.05f);
    EXPECT_FALSE(character->IsInvulnerable());
    EXPECT_FALSE(character->shieldsGameobject->ActiveSelf());
}

struct SecondHitCase {
    const char* label;
    float after; // seconds after the first hit
    bool stuns;
};

void PrintTo(const SecondHitCase& c, std::ostream* out) {
    *out << c.label;
}

class SecondHit : public StunTest, public ::testing::WithParamInterface<SecondHitCase> {};

TEST_P(SecondHit, ChangesNothingWhileStunnedOrInvulnerable) {
    const SecondHitCase& c = GetParam();
    Hit({0, 0, -1});
    Play(c.after);
    const int coins = character->inventory->CollectedCount();
    const bool before = character->IsStunned();
    Hit({0, 0, -1});
    EXPECT_EQ(PlayCount("Stunned"), c.stuns ? 2 : 1);
    EXPECT_EQ(character->IsStunned(), c.stuns || before);
    EXPECT_EQ(attacker->inventory->CollectedCount(), c.stuns ? 25 : 20);
    EXPECT_EQ(character->inventory->CollectedCount(), c.stuns ? 0 : coins);
}

INSTANTIATE_TEST_SUITE_P(Moments, SecondHit,
                         ::testing::Values(SecondHitCase{"WhileStunned", 1.0f, false},
                                           SecondHitCase{"WhileInvulnerable", 3.0f, false},
                                           SecondHitCase{"OnceFree", 4.2f, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// At the round's end the swing layer fades out over 0.3 s and the body
// falls to the ground.
TEST_F(PlayerControlTest, RoundEndFadesTheSwingAndDropsTheBody) {
    mover->animator->SetLayerWeight(SwingLayer::Layer, 1.0f);
    body->GetTransform().SetPosition({0, 1, 0});
    EndRound();
    Play(0.15f);
    EXPECT_GT(SwingWeight(), 0.0f);
    Play(0.2f);
    EXPECT_EQ(SwingWeight(), 0.0f);
    Play(1.0f);
    EXPECT_TRUE(body->GetComponent<Rigidbody>()->useGravity);
    EXPECT_FLOAT_EQ(body->GetTransform().Position().y, 0.0f);
}

// Subscribed to "GameEnd" while it lives; firing it reaches every GameEnd
// on the player's object (the input stops too).
TEST_F(PlayerControlTest, HearsTheEventBusGameEndWhileItLives) {
    NotificationManager& bus = NotificationManager::Of(GetWorld());
    EXPECT_EQ(bus.SubscriberCount("GameEnd"), 1u);
    StartRound();
    mover->animator->SetLayerWeight(SwingLayer::Layer, 1.0f);
    bus.FireEvent("GameEnd");
    EXPECT_TRUE(control->preventInput);
    EXPECT_TRUE(Tweens(GetWorld()).IsRunning(mover->layerWeightOffID));
    body->Destroy();
    Play(1.0f / 60.0f);
    EXPECT_EQ(bus.SubscriberCount("GameEnd"), 0u);
}

} // namespace
} // namespace pombel
