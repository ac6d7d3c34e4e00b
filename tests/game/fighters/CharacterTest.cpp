#include "game/fighters/Character.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameTags.h"
#include "game/fighters/BonusExperienceSource.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/ScorePanel.h"
#include "game/fighters/Weapon.h"
#include "tests/game/fighters/FighterTestScene.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using test::FrameStep;

class CharacterTest : public test::FighterScene {
protected:
    CharacterTest() {
        const auto made = MakeFighters({"Victim", "Attacker"});
        victim = made[0];
        attacker = made[1];
    }
    Character* victim = nullptr;
    Character* attacker = nullptr;
};

struct DropCase {
    const char* label;
    int collected;
    int dropped;
    int left;
};

class CoinDrop : public CharacterTest, public ::testing::WithParamInterface<DropCase> {};

// At most 20 coins per stun; score and coins fall together, and the victim
// shows the loss even when it is nothing.
TEST_P(CoinDrop, LosesAtMostTwentyAndShowsIt) {
    const DropCase& c = GetParam();
    if (c.collected > 0) victim->inventory->AddScore(c.collected);
    EXPECT_EQ(victim->inventory->DropCoins(), c.dropped);
    EXPECT_EQ(victim->inventory->CollectedCount(), c.left);
    EXPECT_EQ(victim->Score(), c.left);
    ASSERT_NE(NewestFadingText(*victim), nullptr);
    EXPECT_EQ(NewestFadingText(*victim)->GetText(), "-" + std::to_string(c.dropped));
    EXPECT_EQ(victim->scorePanel->scoreText->GetText(), std::to_string(c.left));
}

INSTANTIATE_TEST_SUITE_P(Amounts, CoinDrop,
                         ::testing::Values(DropCase{"ThirtyFive", 35, 20, 15},
                                           DropCase{"Seven", 7, 7, 0}, DropCase{"None", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CharacterTest, AnAttackerGivenNothingShowsMinusZeroToo) {
    attacker->inventory->AddScore(victim->inventory->DropCoins());
    ASSERT_NE(NewestFadingText(*attacker), nullptr);
    EXPECT_EQ(NewestFadingText(*attacker)->GetText(), "-0");
    EXPECT_EQ(attacker->Score(), 0);
}

// "+8" rises 40 units in a straight line over 1 s while it fades (in-quad),
// then the text is gone; the row shows the score and the board re-ranks.
TEST_F(CharacterTest, ScoreTextRisesFadesAndGoes) {
    attacker->inventory->AddScore(8);
    Text* text = NewestFadingText(*attacker);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "+8");
    Ref<SceneObject> copy = text->Object();
    RectTransform& rect = *copy->GetComponent<RectTransform>();
    const float startY = rect.AnchoredPosition().y;

    test::StepSeconds(GetWorld(), 0.5f);
    EXPECT_NEAR(rect.AnchoredPosition().y - startY, 20.0f, 1.0f);
    EXPECT_NEAR(text->Alpha(), 0.75f, 0.03f); // 1 - 0.5^2
    test::StepSeconds(GetWorld(), 0.52f);
    EXPECT_FALSE(copy); // faded out and destroyed
    EXPECT_EQ(attacker->scorePanel->scoreText->GetText(), "8");
    EXPECT_EQ(attacker->scorePanel->placementText->GetText(), "1. ");
    EXPECT_EQ(victim->scorePanel->placementText->GetText(), "2. ");
}

TEST_F(CharacterTest, NameGoesToTheLabelAndTheRow) {
    victim->SetName("Bramble");
    EXPECT_EQ(victim->CharacterName(), "Bramble");
    EXPECT_EQ(victim->nameTMP->GetText(), "Bramble");
    EXPECT_EQ(victim->scorePanel->nameText->GetText(), "Bramble");
    EXPECT_EQ(victim->InvulnerabilityId(), "InvulnerabilityBramble");
    // The row's place and name wear the fighter's color; the score its own.
    EXPECT_EQ(victim->scorePanel->nameText->Color(), victim->Color());
    EXPECT_EQ(victim->scorePanel->placementText->Color(), victim->Color());
    EXPECT_NE(victim->scorePanel->scoreText->Color(), victim->Color());
}

struct TimedCase {
    const char* label;
    bool boost;  // else invulnerability
    float again; // seconds after the first call
    float until; // still on just before, off just after
};

class TimedState : public CharacterTest, public ::testing::WithParamInterface<TimedCase> {
protected:
    bool On() const {
        return GetParam().boost ? victim->IsSpeedBoosted() : victim->IsInvulnerable();
    }
    void Call() { GetParam().boost ? victim->SetSpeedBoost() : victim->SetInvulnerable(); }
};

// A second call restarts the whole span; the shield shows exactly while
// the fighter is invulnerable.
TEST_P(TimedState, ASecondCallRestartsTheSpan) {
    const TimedCase& c = GetParam();
    Call();
    test::StepSeconds(GetWorld(), c.again);
    Call();
    test::StepSeconds(GetWorld(), c.until - c.again - 0.05f);
    EXPECT_TRUE(On());
    if (!c.boost) {
        EXPECT_TRUE(victim->shieldsGameobject->ActiveSelf());
    }
    test::StepSeconds(GetWorld(), 0.1f);
    EXPECT_FALSE(On());
    if (!c.boost) {
        EXPECT_FALSE(victim->shieldsGameobject->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, TimedState,
                         ::testing::Values(TimedCase{"Invulnerability", false, 1.5f, 3.5f},
                                           TimedCase{"SpeedBoost", true, 2.0f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CharacterTest, RoundEndLeavesARunningInvulnerabilityOn) {
    victim->SetInvulnerable();
    test::StepSeconds(GetWorld(), 1.0f);
    victim->GameEnd();
    test::StepSeconds(GetWorld(), 3.0f);
    EXPECT_TRUE(victim->IsInvulnerable());
    EXPECT_TRUE(victim->shieldsGameobject->ActiveSelf());
}

// Two blades on the fighter; one was already switched off. A stun turns
// both off and plays the stars; its end turns both on and clears them.
TEST_F(CharacterTest, StunDisablesEveryWeaponAndItsEndEnablesThemAll) {
    World& world = GetWorld();
    std::vector<Collider*> blades;
    {
        World::BuildScope build(world);
        for (const char* hand : {"BladeR", "BladeL"}) {
            SceneObject& weapon = world.CreateObject(hand, &victim->GetTransform());
            weapon.AddComponent<Weapon>();
            SceneObject& blade = world.CreateObject("Edge", &weapon.GetTransform());
            auto& box = blade.AddComponent<BoxCollider>();
            box.isTrigger = true;
            blades.push_back(&box);
        }
    }
    victim->GameStart(); // the weapons as held at round start
    ASSERT_EQ(victim->weapons.size(), 2u);
    blades[1]->SetEnabled(false);

    victim->SetStunned(true);
    EXPECT_TRUE(victim->IsStunned());
    EXPECT_FALSE(blades[0]->Enabled());
    EXPECT_FALSE(blades[1]->Enabled());
    EXPECT_TRUE(victim->stunParticleSystem->IsPlaying());
    test::StepSeconds(world, 0.3f);
    EXPECT_GT(victim->stunParticleSystem->ParticleCount(), 0);

    victim->SetStunned(false);
    EXPECT_FALSE(victim->IsStunned());
    EXPECT_TRUE(blades[0]->Enabled());
    EXPECT_TRUE(blades[1]->Enabled());
    EXPECT_FALSE(victim->stunParticleSystem->IsPlaying());
    EXPECT_EQ(victim->stunParticleSystem->ParticleCount(), 0);
}

TEST_F(CharacterTest, ShadowSwitches) {
    victim->SetActiveShadow(false);
    EXPECT_FALSE(victim->shadowGameobject->ActiveSelf());
    victim->SetActiveShadow(true);
    EXPECT_TRUE(victim->shadowGameobject->ActiveSelf());
}

// A "Star" pick-up worth 15 and, beside it, a trigger that is no star.
class StarItem : public Component, public BonusExperienceSource {
public:
    int Amount() const override { return 15; }
};

TEST_F(CharacterTest, StarPickUpCreditsBonusExperience) {
    World& world = GetWorld();
    // Within the fighter's trigger volume, clear of its solid body (each
    // of the two would hear the star).
    for (const char* tag : {Tags::Star, "Untagged"}) {
        SceneObject& pick = world.CreateObject(tag);
        pick.SetTag(tag);
        pick.GetTransform().SetPosition(victim->GetTransform().Position() +
                                        glm::vec3(0.5f, 0.5f, 0));
        auto& box = pick.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(0.1f);
        pick.AddComponent<StarItem>();
    }
    test::StepFrames(world, 3);
    EXPECT_EQ(victim->inventory->CollectedBonusExperience(), 15);
    EXPECT_EQ(victim->inventory->CollectedCount(), 0); // no coins for a star
}

TEST_F(CharacterTest, ResetScoreClearsScoreAndCoins) {
    victim->inventory->AddScore(9);
    victim->ResetScore();
    EXPECT_EQ(victim->Score(), 0);
    EXPECT_EQ(victim->inventory->CollectedCount(), 0);
}

} // namespace
} // namespace pombel
