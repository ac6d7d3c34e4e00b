/*
 * Puts catalogue items on a real fighter model and counts the Gear that ends up on it. Each change
 * passes WearItem the item worn so far, steps a frame and then counts. Counts are taken both at
 * single attach points and over the whole model, since a piece left at a point the new item does
 * not use shows up just in the second.
 */
#include "game/progression/Outfit.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Gear.h"
#include "game/fighters/Weapon.h"
#include "game/progression/ResourceManager.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// A fighter model's real Equipment wearing the authored catalogue's items.
class OutfitOnAModel : public ::testing::Test {
protected:
    OutfitOnAModel() {
        RegisterPrefabs(world);
        catalogue = &world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
        model = Prefabs(world).Instantiate(world, PrefabId::FighterModel);
        equipment = &model->AddComponent<Equipment>();
        // The attach points are looked up before an item is worn or AttachPoint is asked for one.
        equipment->FindAttachPoints();
    }
    const Item& ItemOf(const char* id) { return *catalogue->GetItem(id); }
    size_t Hanging(EquipmentSlot slot) {
        return equipment->AttachPoint(slot)->GetComponentsInChildren<Gear>().size();
    }

    World world;
    const ResourceManager* catalogue = nullptr;
    Ref<SceneObject> model;
    Equipment* equipment = nullptr;
};

TEST_F(OutfitOnAModel, ATwoHandedWeaponGivesWayToAOneHandedOne) {
    WearItem(*equipment, ItemOf("weapon_frost_twins"), nullptr);
    test::StepFrames(world, 1);
    EXPECT_EQ(model->GetComponentsInChildren<Weapon>().size(), 2u);
    // The last argument tells WearItem what to clear. With null here the left-hand twin would stay
    // on.
    WearItem(*equipment, ItemOf("weapon_knight_sword"), &ItemOf("weapon_frost_twins"));
    test::StepFrames(world, 1);
    EXPECT_EQ(model->GetComponentsInChildren<Weapon>().size(), 1u);
    EXPECT_EQ(Hanging(EquipmentSlot::RightHand), 1u);
    EXPECT_EQ(Hanging(EquipmentSlot::LeftHand), 0u);
}

TEST_F(OutfitOnAModel, WearingEveryItemOfEachSlotInTurnLeavesOnlyTheLast) {
    LogCapture log;
    for (int slot = 0; slot < static_cast<int>(ItemSlotNames.size()); ++slot) {
        // Starts at null for each slot, because an item can replace only one of its own slot.
        const Item* worn = nullptr;
        for (const Item& item : catalogue->allItems) {
            if (static_cast<int>(item.slotType) != slot) continue;
            WearItem(*equipment, item, worn);
            test::StepFrames(world, 1);
            worn = &item;
        }
        // Each slot needs at least one item in the catalogue; the second pass below also relies on
        // this when it dereferences last.
        ASSERT_NE(worn, nullptr);
        size_t pieces = 0;
        for (const SlotPrefab& piece : worn->slotsPrefab)
            pieces += Hanging(piece.slot);
        EXPECT_EQ(pieces, worn->slotsPrefab.size()) << worn->id;
    }
    // Adds up the pieces of the last item of each slot and compares them with the whole model,
    // which catches leftovers at points the last item does not cover.
    size_t expected = 0;
    for (int slot = 0; slot < static_cast<int>(ItemSlotNames.size()); ++slot) {
        const Item* last = nullptr;
        for (const Item& item : catalogue->allItems)
            if (static_cast<int>(item.slotType) == slot) last = &item;
        expected += last->slotsPrefab.size();
    }
    EXPECT_EQ(model->GetComponentsInChildren<Gear>().size(), expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace pombel
