#include "game/progression/CatalogueEnums.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

// Records and saved games store these values; the unlock pop-up shows the
// names upper-cased. Reordering a member would misread every record.
TEST(CatalogueEnums, KeepTheirStoredValuesAndShowTheirNamesUpperCased) {
    EXPECT_EQ(static_cast<int>(ItemSlot::Feet), 4);
    EXPECT_EQ(static_cast<int>(ItemRarity::Legendary), 4);
    EXPECT_EQ(static_cast<int>(ItemRarity::Default), 5) << "sorts first, highest";
    EXPECT_EQ(static_cast<int>(ShopItemPriceType::Crowns), 1);
    EXPECT_EQ(static_cast<int>(BattlePassItemType::Gear), 2);
    EXPECT_EQ(UpperCaseName(ItemSlotName(ItemSlot::Weapon)), "WEAPON");
    EXPECT_EQ(UpperCaseName(ItemRarityName(ItemRarity::Legendary)), "LEGENDARY");
    EXPECT_EQ(UpperCaseName(BattlePassItemTypeName(BattlePassItemType::Gutos)), "GUTOS");
    EXPECT_STREQ(ShopItemPriceTypeName(ShopItemPriceType::Crowns), "Crowns");
    EXPECT_STREQ(ItemRarityName(ItemRarity::Uncommon), "Uncommon");
}

} // namespace
} // namespace pombel
