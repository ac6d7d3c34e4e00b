/*
 * Walks fighters, monsters, blades and plain colliders onto a bonus-experience star, a shield or a
 * speed boost and checks who may take it and what follows. The fixture makes a spawner with a
 * single point, and Place puts an item out and raises the spawner's count by hand. The round is
 * not started here, so the counts come from Place alone. The pick-up tests play a moment with
 * everyone apart, move the takers onto the items, play again, and then compare the spawner's
 * counts with the fighters' inventories and states.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/Text.h"
#include "game/arena/BonusExperienceItem.h"
#include "game/arena/InvulnerabilityItem.h"
#include "game/arena/Spawner.h"
#include "game/arena/SpeedBoostItem.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Inventory.h"
#include "tests/game/arena/ArenaTestScene.h"

namespace pombel {
namespace {

// Spot is also the spawner's one spawn point. Away lies about 8.2 units from it, so a fighter made
// there touches no item until the test walks it over.
constexpr glm::vec3 Spot{2.0f, 0.0f, 2.0f};
constexpr glm::vec3 Away{-6.0f, 0.0f, 0.0f};

class PowerUpTest : public test::ArenaScene {
protected:
    // A pool of one monster is enough, since these tests use the spawner for its counters.
    PowerUpTest() : spawner(MakeSpawner({Spot}, 1)) {}

    // One item of the template at `at` on the ground, counted by the spawner
    // as the spawner counts its own.
    SceneObject& Place(const char* templateId, glm::vec3 at = Spot) {
        World& world = GetWorld();
        SceneObject& item = *Prefabs(world).Instantiate(world, templateId);
        Transform& t = item.GetTransform();
        // The template's own height is kept and at.y is ignored, so the item hangs where its
        // prefab puts it.
        t.SetPosition({at.x, t.Position().y, at.z});
        // As a std::string the id is compared by its characters, not by pointer.
        const std::string id = templateId;
        // The item did not come through the spawner, so its counter is raised here; otherwise a
        // pick-up would have no count to lower.
        if (id == PrefabId::BonusExpItem) ++spawner.bonusExpCount;
        if (id == PrefabId::InvulnerabilityItem) ++spawner.invulnerabilityCount;
        if (id == PrefabId::SpeedBoostItem) ++spawner.speedBoostCount;
        return item;
    }
    // An id that is neither the star nor the shield reads the boost count, so pass one of the
    // three item ids.
    int Count(const std::string& id) const {
        if (id == PrefabId::BonusExpItem) return spawner.bonusExpCount;
        if (id == PrefabId::InvulnerabilityItem) return spawner.invulnerabilityCount;
        return spawner.speedBoostCount;
    }
    // Moves a fighter's body onto a point of the ground.
    void Walk(Character& fighter, glm::vec3 to) { fighter.GetTransform().SetPosition(to); }

    Spawner& spawner;
};

// Every kind, taken by the player and by a bot: the effect, the count, the
// item gone, and a sound only for the player.
struct PickUpCase {
    const char* name;
    const char* item;
    bool byPlayer;
};

class PickUp : public PowerUpTest, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUp, TheFirstFighterTakesItAndOnlyThePlayerHearsIt) {
    const PickUpCase& c = GetParam();
    // Sounds are loaded before the pick-up so that PlayCount can tell one play from none; the
    // sound is looked up under the item's template id.
    LoadSounds();
    Character& fighter = MakeFighter(Away, c.byPlayer);
    SceneObject& item = Place(c.item);
    // The worth is read now because the item is gone after the pick-up. A shield or boost has no
    // such component, so worth stays 0 and the check below also proves that they credit no
    // experience.
    const auto* star = item.GetComponent<BonusExperienceItem>();
    const int worth = star ? star->amount : 0;
    Play(0.1f);
    // Still 1 after a moment of play: nothing was taken from a distance, so the drop to 0 below
    // belongs to the walk.
    ASSERT_EQ(Count(c.item), 1);

    Walk(fighter, Spot);
    Play(0.1f);
    EXPECT_EQ(GetWorld().Find(c.item), nullptr);
    EXPECT_EQ(Count(c.item), 0);
    const std::string id = c.item;
    EXPECT_EQ(fighter.inventory->CollectedBonusExperience(), worth);
    // Comparing with the id checks both ways: the shield makes its taker invulnerable, and a star
    // or boost must not. The next check does the same for speed.
    EXPECT_EQ(fighter.IsInvulnerable(), id == PrefabId::InvulnerabilityItem);
    EXPECT_EQ(fighter.IsSpeedBoosted(), id == PrefabId::SpeedBoostItem);
    EXPECT_EQ(PlayCount(c.item), c.byPlayer ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Items, PickUp,
    ::testing::Values(PickUpCase{"StarByThePlayer", PrefabId::BonusExpItem, true},
                      PickUpCase{"StarByABot", PrefabId::BonusExpItem, false},
                      PickUpCase{"ShieldByThePlayer", PrefabId::InvulnerabilityItem, true},
                      PickUpCase{"ShieldByABot", PrefabId::InvulnerabilityItem, false},
                      PickUpCase{"BoostByThePlayer", PrefabId::SpeedBoostItem, true},
                      PickUpCase{"BoostByABot", PrefabId::SpeedBoostItem, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fighter stays at Away for the whole test, so a credit could reach it only through its blade.
TEST_F(PowerUpTest, MonstersBladesAndOtherCollidersPassThrough) {
    Character& fighter = MakeFighter(Away);
    SceneObject& blade = GiveBlade(fighter);
    SceneObject& star = Place(PrefabId::BonusExpItem);
    SceneObject& monster = MakeMonster(PrefabId::Slime, Away + glm::vec3(0, 0, 4));
    SceneObject& other = GetWorld().CreateObject("Crate");
    other.GetTransform().SetPosition(Away + glm::vec3(0, 0, -4));
    other.AddComponent<BoxCollider>().isTrigger = true;
    // All of them start clear of the star, so the moves below make fresh contacts.
    Play(0.1f);

    monster.GetTransform().SetPosition(Spot);
    // The blade and the crate go to the star's full position, height included, so that the volumes
    // really overlap; the monster stands on the ground beneath it.
    blade.GetTransform().SetPosition(star.GetTransform().Position());
    other.GetTransform().SetPosition(star.GetTransform().Position());
    Play(0.2f);
    EXPECT_FALSE(star.IsDestroying());
    EXPECT_EQ(spawner.bonusExpCount, 1);
    EXPECT_EQ(fighter.inventory->CollectedBonusExperience(), 0);
}

TEST_F(PowerUpTest, TwoOfAKindTakenInOneFrameLowerTheCountByTwo) {
    // Exactly 5 units from Spot (4 along x, 3 along z), so neither fighter can reach the other's
    // boost.
    const glm::vec3 second{-2.0f, 0.0f, 5.0f};
    Character& a = MakeFighter(Away);
    Character& b = MakeFighter(Away + glm::vec3(0, 0, 4));
    Place(PrefabId::SpeedBoostItem);
    Place(PrefabId::SpeedBoostItem, second);
    Play(0.1f);
    ASSERT_EQ(spawner.speedBoostCount, 2);
    // Both fighters move before time does, so both contacts arise in the same step. If one pick-up
    // were lost or merged with the other, the count would end at 1.
    Walk(a, Spot);
    Walk(b, second);
    Play(1.0f / 60.0f * 2);
    EXPECT_EQ(spawner.speedBoostCount, 0);
    EXPECT_TRUE(a.IsSpeedBoosted());
    EXPECT_TRUE(b.IsSpeedBoosted());
}

// A fighter's solid body and its trigger volume both hear a star; the star
// goes to the first fighter and its worth is counted exactly once.
struct StarCase {
    const char* name;
    float offset;   // of the first fighter from the star: 1 reaches with the volume only
    bool twoTakers; // a second fighter arrives in the same step
};

class StarCredit : public PowerUpTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarCredit, IsCountedOncePerStar) {
    const StarCase& c = GetParam();
    Character& first = MakeFighter(Away);
    // Made in all cases; where twoTakers is false it stays 4 units from the first fighter's start
    // and must end with nothing.
    Character& second = MakeFighter(Away + glm::vec3(0, 0, 4));
    SceneObject& star = Place(PrefabId::BonusExpItem);
    const int amount = star.GetComponent<BonusExperienceItem>()->amount;
    Play(0.1f);

    Walk(first, Spot + glm::vec3(c.offset, 0, 0));
    // With an offset of 1 the fighters stand at (3, 0, 2) and (2, 0, 1), on different sides of the
    // star; with 0 both stand right on it.
    if (c.twoTakers) Walk(second, Spot + glm::vec3(0, 0, -c.offset));
    Play(0.1f);
    const int a = first.inventory->CollectedBonusExperience();
    const int b = second.inventory->CollectedBonusExperience();
    EXPECT_EQ(a + b, amount);
    // The sum alone would also accept a star split between two fighters; one of them must have
    // nothing.
    EXPECT_TRUE(a == 0 || b == 0);
    EXPECT_EQ(spawner.bonusExpCount, 0);
    // More time with the fighters still in place, to catch a second credit that arrives late.
    Play(0.5f);
    EXPECT_EQ(first.inventory->CollectedBonusExperience() +
                  second.inventory->CollectedBonusExperience(),
              amount);
}

// At offset 0 body and volume both touch the star, the case where one fighter could be paid twice.
INSTANTIATE_TEST_SUITE_P(Stars, StarCredit,
                         ::testing::Values(StarCase{"BodyAndVolume", 0.0f, false},
                                           StarCase{"VolumeOnly", 1.0f, false},
                                           StarCase{"TwoFightersAtOnce", 0.0f, true},
                                           StarCase{"TwoVolumesAtOnce", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerUpTest, TheFloatingTextRisesFiveAndFadesOverTwoSecondsThenGoes) {
    Character& bot = MakeFighter(Away);
    SceneObject& star = Place(PrefabId::BonusExpItem);
    const float itemHeight = star.GetTransform().Position().y;
    Play(0.1f);
    Walk(bot, Spot);
    // Kept to two frames so that the text has hardly moved: at 5 units in 2 s it rises at most
    // about 0.08, inside the 0.1 allowed for its starting height.
    Play(2.0f / 60.0f);
    SceneObject* text = GetWorld().Find(PrefabId::BonusExpText);
    ASSERT_NE(text, nullptr);
    Text* label = text->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "+10 XP");
    const float start = text->GetTransform().Position().y;
    EXPECT_NEAR(start, itemHeight + 1.2f, 0.1f);
    EXPECT_FLOAT_EQ(text->GetTransform().Position().x, Spot.x);

    // Half of the two seconds: a linear rise gives 5 x 0.5 = 2.5, and an in-quad fade gives 1 -
    // 0.5 x 0.5 = 0.75.
    Play(1.0f);
    EXPECT_NEAR(text->GetTransform().Position().y - start, 2.5f, 0.15f); // linear
    EXPECT_NEAR(label->Alpha(), 0.75f, 0.05f);                           // in-quad
    // Brings the total to a little over 2.1 s, just past the text's life.
    Play(1.1f);
    EXPECT_EQ(GetWorld().Find(PrefabId::BonusExpText), nullptr);
}

TEST_F(PowerUpTest, TheVisualSpinsAndBobsFromCreation) {
    SceneObject& shield = Place(PrefabId::InvulnerabilityItem);
    Transform& visual = shield.GetTransform().Find("Shield")->Object().GetTransform();
    // The cosine of the angle turned from straight ahead: 1 unturned, 0 at a quarter turn, -1 at a
    // half. It cannot tell left from right.
    const auto facing = [&visual] {
        return glm::dot(visual.LocalRotation() * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1));
    };
    Play(0.5f);
    EXPECT_NEAR(visual.LocalPosition().y, 0.1f, 0.01f);
    EXPECT_NEAR(facing(), 0.0f, 0.03f); // a quarter turn
    Play(1.0f);
    EXPECT_NEAR(visual.LocalPosition().y, 0.1f, 0.01f); // on its way back down
    // Two seconds in all. A facing of 1 would also fit a visual that never turned; the quarter
    // turn checked at 0.5 s rules that out.
    Play(0.5f);
    EXPECT_NEAR(visual.LocalPosition().y, 0.0f, 0.01f);
    EXPECT_NEAR(facing(), 1.0f, 0.01f); // one full turn
}

} // namespace
} // namespace pombel
