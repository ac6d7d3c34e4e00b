#include "game/fighters/Equipment.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Gear.h"
#include "game/fighters/Weapon.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

using Slot = EquipmentSlot;

// What an item's placement list holds: which template on which point.
struct Placement {
    Slot slot;
    const char* prefab;
};
using Item = std::vector<Placement>;

// Wearing an item as the wardrobe and the round's looks do: clear every
// point the worn item of that kind used, then hang each entry.
void Wear(Equipment& equipment, const Item& worn, const Item& item) {
    for (const Placement& p : worn)
        equipment.Dequip(p.slot);
    for (const Placement& p : item)
        equipment.Equip(p.slot, p.prefab);
}

class EquipmentTest : public test::GameFixture {
protected:
    EquipmentTest() {
        World& world = GetWorld();
        RegisterPrefabs(world);
        PrefabRegistry& prefabs = Prefabs(world);
        prefabs.Register("TestHat", [](SceneObject& root) {
            root.AddComponent<Gear>();
            root.GetTransform().SetLocalPosition({0.0f, 0.2f, 0.05f});
            root.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
            root.GetTransform().SetLocalScale(glm::vec3(1.5f));
        });
        // A piece with a piece of its own inside (a helmet with its plume).
        prefabs.Register("TestHelmet", [](SceneObject& root) {
            root.AddComponent<Gear>();
            root.GetWorld().CreateObject("Plume", &root.GetTransform()).AddComponent<Gear>();
        });
        // A blade reaching a metre out of the hand.
        prefabs.Register("TestBlade", [](SceneObject& root) {
            root.AddComponent<Gear>();
            auto& box = root.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = glm::vec3(1.0f);
        });
        const Ref<SceneObject> model = prefabs.Instantiate(world, PrefabId::FighterModel);
        equipment = &model->AddComponent<Equipment>();
        equipment->FindAttachPoints();
    }
    std::vector<SceneObject*> GearAt(Slot slot) {
        std::vector<SceneObject*> found;
        for (Transform* child : equipment->AttachPoint(slot)->GetTransform().Children()) {
            if (!child->Object().IsDestroying() && child->Object().GetComponent<Gear>())
                found.push_back(&child->Object());
        }
        return found;
    }
    Equipment* equipment = nullptr;
};

TEST_F(EquipmentTest, SlotsMapEveryPointInEnumerationOrder) {
    ASSERT_EQ(equipment->slots.size(), static_cast<size_t>(EquipmentSlotCount));
    int expected = 0;
    for (const auto& [slot, point] : equipment->slots) {
        EXPECT_EQ(static_cast<int>(slot), expected++);
        ASSERT_TRUE(point) << EquipmentSlotName(slot);
        EXPECT_EQ(point->Name(), EquipmentSlotName(slot));
    }
    EXPECT_EQ(equipment->slots.at(Slot::Head), equipment->headTransform);
    EXPECT_EQ(equipment->slots.at(Slot::RightHand), equipment->rightHandTransform);
    EXPECT_EQ(equipment->slots.at(Slot::LeftFoot), equipment->leftFootTransform);
}

TEST_F(EquipmentTest, EquipHangsACopyKeepingTheTemplatesLocalPose) {
    const Ref<SceneObject> hat = equipment->Equip(Slot::Head, "TestHat");
    ASSERT_TRUE(hat);
    const Transform& t = hat->GetTransform();
    EXPECT_EQ(t.Parent(), &equipment->headTransform->GetTransform());
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0.0f, 0.2f, 0.05f));
    EXPECT_NEAR(t.LocalEulerAngles().z, 15.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.5f));
}

TEST_F(EquipmentTest, EquipTwiceKeepsBoth) {
    equipment->Equip(Slot::Head, "TestHat");
    equipment->Equip(Slot::Head, "TestHat");
    EXPECT_EQ(GearAt(Slot::Head).size(), 2u);
}

TEST_F(EquipmentTest, DequipTakesNestedGearAndLeavesOtherPoints) {
    const Ref<SceneObject> helmet = equipment->Equip(Slot::Head, "TestHelmet");
    const Ref<SceneObject> plume(helmet->GetTransform().Child(0).Object());
    const Ref<SceneObject> blade = equipment->Equip(Slot::RightHand, PrefabId::Sword);
    equipment->Dequip(Slot::Head);
    equipment->Dequip(Slot::LeftFoot); // nothing there: nothing happens
    test::StepFrames(GetWorld(), 1);
    EXPECT_FALSE(helmet);
    EXPECT_FALSE(plume);
    EXPECT_TRUE(blade);
    EXPECT_TRUE(equipment->leftFootTransform);
}

// The two-handed item's points are both cleared before the one-handed one
// hangs in the right hand alone.
TEST_F(EquipmentTest, OneHandedWeaponReplacesATwoHandedOne) {
    const Item daggers{{Slot::RightHand, PrefabId::Dagger}, {Slot::LeftHand, PrefabId::Dagger}};
    const Item sword{{Slot::RightHand, PrefabId::Sword}};
    Wear(*equipment, {}, daggers);
    EXPECT_EQ(equipment->Object().GetComponentsInChildren<Weapon>().size(), 2u);
    Wear(*equipment, daggers, sword);
    // Gone at once for a count made in the same frame, freed at its end.
    EXPECT_EQ(equipment->Object().GetComponentsInChildren<Weapon>().size(), 1u);
    test::StepFrames(GetWorld(), 1);
    const auto right = GearAt(Slot::RightHand);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0]->Name(), PrefabId::Sword);
    EXPECT_TRUE(GearAt(Slot::LeftHand).empty());
    EXPECT_EQ(equipment->Object().GetComponentsInChildren<Weapon>().size(), 1u);
}

TEST_F(EquipmentTest, APointTheModelLacksIsAnErrorAndHangsNothing) {
    LogCapture log;
    equipment->headTransform.Reset();
    equipment->Awake(); // the slots as at creation, now without a head
    EXPECT_FALSE(equipment->Equip(Slot::Head, "TestHat"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "has no attach point Head"));
    equipment->Dequip(Slot::Head); // and taking off is harmless
}

struct BladeCase {
    const char* label;
    bool displayOnly;
    bool touches;
};

class EquipmentBlade : public EquipmentTest, public ::testing::WithParamInterface<BladeCase> {};

// A model that is only looked at wears its blade for show: standing in it
// is felt only when a fighting model holds it.
TEST_P(EquipmentBlade, TouchesOnlyOnAFightingModel) {
    World& world = GetWorld();
    equipment->displayOnly = GetParam().displayOnly;
    const Ref<SceneObject> blade = equipment->Equip(Slot::RightHand, "TestBlade");
    ASSERT_TRUE(blade);
    SceneObject& target = world.CreateObject("Target");
    target.GetTransform().SetPosition(blade->GetTransform().Position());
    target.AddComponent<Rigidbody>().isKinematic = true;
    test::AddCollider(target, test::Shape::Sphere, 0.3f, true);
    auto& log = target.AddComponent<test::TriggerLog>();
    test::StepSeconds(world, 0.2f);
    EXPECT_EQ(!log.entered.empty(), GetParam().touches);
}

INSTANTIATE_TEST_SUITE_P(Models, EquipmentBlade,
                         ::testing::Values(BladeCase{"Fighting", false, true},
                                           BladeCase{"DisplayOnly", true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace pombel
