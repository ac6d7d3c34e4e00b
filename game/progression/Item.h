#pragma once

#include <string>
#include <vector>

#include "game/fighters/EquipmentSlot.h"
#include "game/progression/CatalogueEnums.h"

namespace pombel {

// One attachment of an item: the template hung on one attach point.
// Templates are ids of the world's PrefabRegistry.
struct SlotPrefab {
    EquipmentSlot slot = EquipmentSlot::Head;
    std::string malePrefab;   // every equip uses this one
    std::string femalePrefab; // authored alternative; nothing reads it
};

// A wearable piece of gear, as authored under resources/Items/.
struct Item {
    std::string id; // unique; the key of the saved lists, offers and rewards
    ItemSlot slotType = ItemSlot::Weapon;
    ItemRarity rarity = ItemRarity::Common;
    // The picture's name. Icons are rendered from the item's own model, so
    // this is the item's id unless a record names another.
    std::string icon;
    std::vector<SlotPrefab> slotsPrefab; // every attach point the item covers
    bool isDefault = false;              // authored flag; nothing reads it
};

} // namespace pombel
