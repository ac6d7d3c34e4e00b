#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pombel {

// The catalogue's enumerations, with the values the records store. Member
// names double as display texts: the unlock pop-up shows them upper-cased
// (WEAPON, LEGENDARY, GUTOS), so they are spelled exactly as the game shows
// them.

// The wardrobe slot an item occupies; one worn item per slot.
enum class ItemSlot { Weapon = 0, Head = 1, Chest = 2, Legs = 3, Feet = 4 };

// Default is the highest value, so it sorts first when a slot's items are
// ordered by rarity, highest first.
enum class ItemRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Default = 5 };

enum class ShopItemPriceType { Gutos = 0, Crowns = 1 };

enum class BattlePassItemType { Gutos = 0, Crowns = 1, Gear = 2 };

inline constexpr std::array<const char*, 5> ItemSlotNames = {"Weapon", "Head", "Chest", "Legs",
                                                             "Feet"};
inline constexpr std::array<const char*, 6> ItemRarityNames = {"Common", "Uncommon",  "Rare",
                                                               "Epic",   "Legendary", "Default"};
inline constexpr std::array<const char*, 2> ShopItemPriceTypeNames = {"Gutos", "Crowns"};
inline constexpr std::array<const char*, 3> BattlePassItemTypeNames = {"Gutos", "Crowns", "Gear"};

constexpr const char* ItemSlotName(ItemSlot value) {
    return ItemSlotNames[static_cast<std::size_t>(value)];
}
constexpr const char* ItemRarityName(ItemRarity value) {
    return ItemRarityNames[static_cast<std::size_t>(value)];
}
constexpr const char* ShopItemPriceTypeName(ShopItemPriceType value) {
    return ShopItemPriceTypeNames[static_cast<std::size_t>(value)];
}
constexpr const char* BattlePassItemTypeName(BattlePassItemType value) {
    return BattlePassItemTypeNames[static_cast<std::size_t>(value)];
}

// A member name upper-cased for display: "Legendary" -> "LEGENDARY".
std::string UpperCaseName(std::string_view name);

} // namespace pombel
