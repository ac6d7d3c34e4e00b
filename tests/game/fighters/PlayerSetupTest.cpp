#include "game/fighters/Player.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/AnimatorMovement.h"
#include "game/fighters/AnimatorSounds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/ThirdPersonCharacter.h"
#include "game/fighters/Weapon.h"
#include "tests/game/fighters/FighterTestScene.h"

namespace pombel {
namespace {

struct WeaponCountCase {
    const char* label;
    int weapons; // hung on the hands before the fighter wakes
    const char* controller;
};

void PrintTo(const WeaponCountCase& c, std::ostream* out) {
    *out << c.label;
}

class PlayerSetup : public test::FighterScene,
                    public ::testing::WithParamInterface<WeaponCountCase> {
protected:
    // The player's fighter with `weapons` daggers, dressed before it wakes.
    SceneObject& Dressed(int weapons) {
        World::BuildScope build(GetWorld());
        SceneObject& body = MakePlayer({}, nullptr);
        Equipment& equipment = *body.GetComponentInChildren<Equipment>();
        for (int i = 0; i < weapons; ++i)
            equipment.Equip(i == 0 ? EquipmentSlot::RightHand : EquipmentSlot::LeftHand,
                            PrefabId::Dagger);
        return body;
    }
};

// Fewer than two weapons: the one-weapon controller; two: dual wield. The
// mover gets the model's animator either way.
TEST_P(PlayerSetup, ChoosesTheControllerByWeaponCount) {
    const WeaponCountCase& c = GetParam();
    SceneObject& body = Dressed(c.weapons);
    Animator* animator = body.GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->name, c.controller);
    EXPECT_EQ(body.GetComponent<ThirdPersonCharacter>()->animator.Get(), animator);
}

INSTANTIATE_TEST_SUITE_P(Weapons, PlayerSetup,
                         ::testing::Values(WeaponCountCase{"None", 0, ControllerName::Fighter1H},
                                           WeaponCountCase{"One", 1, ControllerName::Fighter1H},
                                           WeaponCountCase{"Two", 2,
                                                           ControllerName::FighterDualWield}),
                         [](const auto& info) { return std::string(info.param.label); });

// The model faces the body's way on the "Character" layer with the relay
// and the swing sounds; the player's own blades are back on "Default", out
// of its own reach; the name is the saved one.
TEST_F(PlayerSetup, PreparesTheModelAtCreation) {
    GetStore().SetString("PlayerName", "Tilly");
    SceneObject& body = Dressed(1);
    SceneObject& model = body.GetTransform().Find(FighterPart::Model)->Object();
    const int characterLayer = Physics(GetWorld()).Layers().NameToLayer(Layers::Character);
    EXPECT_EQ(model.Layer(), characterLayer);
    EXPECT_NE(model.GetComponent<AnimatorMovement>(), nullptr);
    EXPECT_NE(model.GetComponent<AnimatorSounds>(), nullptr);
    EXPECT_EQ(model.GetComponent<AnimatorMovement>()->character.Get(),
              body.GetComponent<ThirdPersonCharacter>());
    Weapon* weapon = model.GetComponentInChildren<Weapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Object().GetComponentInChildren<Collider>()->Object().Layer(), 0);
    EXPECT_EQ(body.GetComponent<Character>()->CharacterName(), "Tilly");
    EXPECT_EQ(body.GetComponent<Character>()->nameTMP->GetText(), "Tilly");
    EXPECT_TRUE(body.CompareTag(Tags::Player));
}

TEST_F(PlayerSetup, TheSwingEventPlaysASwingCue) {
    LoadSounds();
    SceneObject& body = Dressed(1);
    SceneObject& model = body.GetTransform().Find(FighterPart::Model)->Object();
    model.SendMessage(AnimatorSounds::SwingEvent);
    model.SendMessage(AnimatorSounds::SwingEvent);
    EXPECT_EQ(PlayCount("Swing"), 2);
    for (const auto& played : Sounds().History()) {
        if (played.clip.rfind("Swing", 0) != 0) continue; // the music plays too
        const int n = played.clip.back() - '0';
        EXPECT_TRUE(n >= 1 && n <= 5) << played.clip;
    }
}

// The weapons list is the first collider under each weapon, once at the
// start and again as the fighter holds them at round start.
TEST_F(PlayerSetup, WeaponsAreFoundBeforeTheFirstFrameAndAgainAtRoundStart) {
    SceneObject& body = Dressed(1);
    Character& character = *body.GetComponent<Character>();
    Play(1.0f / 60.0f);
    ASSERT_EQ(character.weapons.size(), 1u);
    body.GetComponentInChildren<Equipment>()->Equip(EquipmentSlot::LeftHand, PrefabId::Dagger);
    EXPECT_EQ(character.weapons.size(), 1u);
    StartRound();
    EXPECT_EQ(character.weapons.size(), 2u);
}

} // namespace
} // namespace pombel
