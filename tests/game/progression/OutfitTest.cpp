/*
 * Runs WearItem and TakeOffItem on a model that only records calls, so the exact order of clearing
 * and hanging can be compared. The two items for the weapon slot cover two hands and one hand, and
 * the hat belongs to another slot. No world or prefab is needed.
 */
#include "game/progression/Outfit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogCapture.h"

namespace pombel {
namespace {

using Calls = std::vector<std::string>;

// Records what wearing asks of a model's equipment, in order.
struct RecordingModel {
    // Offers just the two calls that wearing makes. Each is kept as one line of text, such as
    // "Equip RightHand Sword".
    void Equip(EquipmentSlot slot, std::string_view prefab) {
        calls.push_back(std::string("Equip ") + EquipmentSlotName(slot) + " " +
                        std::string(prefab));
    }
    void Dequip(EquipmentSlot slot) {
        calls.push_back(std::string("Dequip ") + EquipmentSlotName(slot));
    }
    Calls calls;
};

Item MakeItem(const char* id, ItemSlot slot, std::vector<SlotPrefab> pieces) {
    Item item;
    item.id = id;
    item.slotType = slot;
    item.slotsPrefab = std::move(pieces);
    return item;
}

const Item Twins =
    MakeItem("twins", ItemSlot::Weapon,
             {{EquipmentSlot::RightHand, "Twin.R", ""}, {EquipmentSlot::LeftHand, "Twin.L", ""}});
const Item Sword = MakeItem("sword", ItemSlot::Weapon, {{EquipmentSlot::RightHand, "Sword", ""}});
const Item Hat = MakeItem("hat", ItemSlot::Head, {{EquipmentSlot::Head, "Hat", ""}});

TEST(Outfit, ReplacingTwoHandsWithOneClearsBothThenHangsTheRightHandOnly) {
    RecordingModel model;
    WearItem(model, Sword, &Twins);
    // Both hands are cleared before the sword is hung. Clearing RightHand afterwards would take
    // the new sword off again.
    EXPECT_EQ(model.calls, (Calls{"Dequip RightHand", "Dequip LeftHand", "Equip RightHand Sword"}));
}

TEST(Outfit, WithNothingWornEveryPieceIsHungAndNothingCleared) {
    RecordingModel model;
    WearItem(model, Twins, nullptr);
    EXPECT_EQ(model.calls, (Calls{"Equip RightHand Twin.R", "Equip LeftHand Twin.L"}));
}

TEST(Outfit, AWornItemOfAnotherSlotIsRefusedWithAnError) {
    RecordingModel model;
    LogCapture log;
    WearItem(model, Sword, &Hat);
    // The refusal comes before the first call, so the model is left exactly as it was.
    EXPECT_TRUE(model.calls.empty());
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Error, "\"sword\" (Weapon) cannot replace \"hat\""));
}

TEST(Outfit, TakingOffClearsEveryPointTheItemCovers) {
    RecordingModel model;
    TakeOffItem(model, Twins);
    EXPECT_EQ(model.calls, (Calls{"Dequip RightHand", "Dequip LeftHand"}));
}

} // namespace
} // namespace pombel
