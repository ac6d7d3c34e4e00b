#pragma once

#include "engine/core/Log.h"
#include "game/progression/Item.h"

namespace pombel {

// Wearing an item on a model, the one rule the wardrobe, the round's looks
// and the results share. `Model` is the model's Equipment (anything with
// Equip(EquipmentSlot, prefabId) and Dequip(EquipmentSlot)).
//
// `worn` is the item of the same ItemSlot the model wears now, or null.
// First every attach point of the worn item's placement list is cleared,
// then every entry of the new one is hung: a two-handed weapon replaced by
// a one-handed one leaves the left hand empty. A worn item of another slot
// is a caller's slip: it is logged and nothing changes.
template <typename Model> void WearItem(Model& equipment, const Item& item, const Item* worn) {
    if (worn && worn->slotType != item.slotType) {
        Log::Error("Outfit: \"{}\" ({}) cannot replace \"{}\" ({}); nothing was worn.", item.id,
                   ItemSlotName(item.slotType), worn->id, ItemSlotName(worn->slotType));
        return;
    }
    if (worn) {
        for (const SlotPrefab& piece : worn->slotsPrefab)
            equipment.Dequip(piece.slot);
    }
    for (const SlotPrefab& piece : item.slotsPrefab)
        equipment.Equip(piece.slot, piece.malePrefab);
}

// Takes `worn` off: every attach point of its placement list is cleared.
template <typename Model> void TakeOffItem(Model& equipment, const Item& worn) {
    for (const SlotPrefab& piece : worn.slotsPrefab)
        equipment.Dequip(piece.slot);
}

} // namespace pombel
