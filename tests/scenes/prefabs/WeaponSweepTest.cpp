/*
 * Swings real weapon prefabs at monsters in a running physics world and counts the trigger
 * entries. Each case puts one monster ahead of the fighter and one behind, first lets the weapon
 * rest, then starts the attack. The front monster must be untouched at rest and hit during the
 * swing, while the one behind must stay at zero throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/GameTags.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/scenes/prefabs/PrefabTestSupport.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Counts the weapon triggers that enter its monster, as a monster's hit
// handling would see them.
class HitRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        // The tag check keeps other colliders, such as a fighter's own capsules, out of the count.
        // Entries are counted, not time spent inside, so a weapon that leaves and comes back adds
        // another hit.
        if (other.Object().CompareTag(Tags::Weapon)) ++hits;
    }
    int hits = 0;
};

struct SweepCase {
    const char* weapon;
    bool bothHands;
    const char* monster;
};

// "SwordOnSlime": the weapon swung and the monster it meets.
std::string CaseName(const SweepCase& c) {
    return std::string(c.weapon) + "On" + c.monster;
}

void PrintTo(const SweepCase& sweep, std::ostream* out) {
    *out << CaseName(sweep);
}

class WeaponSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(WeaponSweep, TheSwungWeaponEntersAMonsterInFrontAndNotOneBehind) {
    const SweepCase c = GetParam();
    World world;
    RegisterPrefabs(world);
    const test::TestFighter fighter = test::MakeFighter(world, c.weapon, c.bothHands);
    const auto place = [&](glm::vec3 at) {
        const Ref<SceneObject> monster =
            Prefabs(world).Instantiate(world, c.monster, at, glm::quat(1, 0, 0, 0));
        // The recorder goes on the monster's root, the object that also carries its trigger
        // capsule.
        return &monster->AddComponent<HitRecorder>();
    };
    // The fighter stands at the origin facing +z, so equal distances on either side differ only in
    // direction.
    HitRecorder* front = place({0.0f, 0.0f, 1.4f});
    HitRecorder* behind = place({0.0f, 0.0f, -1.4f});

    test::StepSeconds(world, 0.5f);
    EXPECT_EQ(front->hits, 0) << "a resting weapon does not poke what stands ahead";

    test::StartSwinging(*fighter.animator);
    test::StepSeconds(world, 2.0f);
    EXPECT_GE(front->hits, 1);
    EXPECT_EQ(behind->hits, 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponSweep,
                         ::testing::Values(SweepCase{PrefabId::Sword, false, PrefabId::Slime},
                                           SweepCase{PrefabId::Axe, false, PrefabId::Ghost},
                                           SweepCase{PrefabId::Hammer, false, PrefabId::Egglet},
                                           SweepCase{PrefabId::Dagger, true, PrefabId::Slime}),
                         [](const auto& info) { return CaseName(info.param); });

} // namespace
} // namespace pombel
