/*
 * Checks the authored game data as a whole, looking for gaps, repeats and broken references
 * between items, shop offers, level rewards and the experience table. The fixture loads the
 * catalogue through a ResourceManager for each test and notes how many complaints the load logged.
 * The tests then only read the loaded lists, without stepping the world. Several of them prove
 * completeness by combining uniqueness, successful lookups and equal sizes, so those checks belong
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/progression/ResourceManager.h"

namespace pombel {
namespace {

// The authored catalogue under resources/, as the game loads it.
class CatalogueContent : public ::testing::Test {
protected:
    // The counts are taken straight after the component is added, so they cover the load and not
    // the lookups a test makes later.
    CatalogueContent() {
        catalogue = &world.CreateObject("ResourceManager").AddComponent<ResourceManager>();
        errors = log.Count(LogLevel::Error);
        warnings = log.Count(LogLevel::Warning);
    }

    // Keeps repeated ids, which lets callers tell one record from two. It works for any record
    // type with an id.
    template <typename T> static std::multiset<std::string> Ids(const std::vector<T>& records) {
        std::multiset<std::string> ids;
        for (const T& r : records)
            ids.insert(r.id);
        return ids;
    }
    // False for an id that occurs twice as well as for an unknown one.
    bool IsItem(const std::string& id) const { return Ids(catalogue->allItems).count(id) == 1; }

    // Members are constructed in this order, so the capture is already running when the world is
    // made and the catalogue loads.
    LogCapture log;
    World world;
    const ResourceManager* catalogue = nullptr;
    size_t errors = 0;
    size_t warnings = 0;
};

TEST_F(CatalogueContent, LoadsWithoutAComplaint) {
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(warnings, 0u);
    EXPECT_GE(catalogue->allItems.size(), 45u);
}

TEST_F(CatalogueContent, IdsAreUniqueWithinEachKind) {
    // Each kind is checked by itself, so an item and an offer may share an id.
    for (const auto& ids : {Ids(catalogue->allItems), Ids(catalogue->allShopItems),
                            Ids(catalogue->allBattlePassItems)}) {
        for (const std::string& id : ids)
            EXPECT_EQ(ids.count(id), 1u) << id;
    }
}

TEST_F(CatalogueContent, TheFiveStartingItemsAreDefaultOnePerSlot) {
    const std::map<std::string, ItemSlot> defaults{{"weapon_default", ItemSlot::Weapon},
                                                   {"head_default", ItemSlot::Head},
                                                   {"chest_default", ItemSlot::Chest},
                                                   {"legs_default", ItemSlot::Legs},
                                                   {"feet_default", ItemSlot::Feet}};
    for (const auto& [id, slot] : defaults) {
        const Item* item = catalogue->GetItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->slotType, slot) << id;
        EXPECT_EQ(item->rarity, ItemRarity::Default) << id;
        EXPECT_TRUE(item->isDefault) << id;
    }
    // Checks the other direction too: an item outside the list above that has the Default rarity
    // fails, so there can't be a sixth.
    for (const Item& item : catalogue->allItems) {
        EXPECT_EQ(item.rarity == ItemRarity::Default, defaults.count(item.id) == 1) << item.id;
    }
}

TEST_F(CatalogueContent, EverySlotHasEveryRarityFromCommonToLegendary) {
    std::map<ItemSlot, std::set<ItemRarity>> seen;
    int others = 0;
    for (const Item& item : catalogue->allItems) {
        seen[item.slotType].insert(item.rarity);
        others += item.rarity == ItemRarity::Default ? 0 : 1;
    }
    EXPECT_GE(others, 40);
    // Both loops turn integers into enumerators. They need the slots numbered from zero in the
    // order of ItemSlotNames, and Default placed after the rarities that must be covered. A slot
    // without items gets an empty set from the map's operator[] and fails by count.
    for (int slot = 0; slot < static_cast<int>(ItemSlotNames.size()); ++slot) {
        for (int rarity = 0; rarity < static_cast<int>(ItemRarity::Default); ++rarity)
            EXPECT_EQ(seen[static_cast<ItemSlot>(slot)].count(static_cast<ItemRarity>(rarity)), 1u)
                << ItemSlotNames[static_cast<size_t>(slot)] << " "
                << ItemRarityNames[static_cast<size_t>(rarity)];
    }
}

// Where each kind of item may hang.
bool FitsSlot(ItemSlot slot, EquipmentSlot point) {
    using P = EquipmentSlot;
    // There is no default case, so compilers that warn about unhandled enumerators can point here
    // when a slot is added. Until it has a case, its items fit nowhere.
    switch (slot) {
    case ItemSlot::Weapon:
        return point == P::RightHand || point == P::LeftHand;
    case ItemSlot::Head:
        return point == P::Head;
    case ItemSlot::Chest:
        return point == P::TopTorso || point == P::LowTorso || point == P::RightShoulder ||
               point == P::LeftShoulder || point == P::RightArm || point == P::LeftArm ||
               point == P::RightWrist || point == P::LeftWrist;
    case ItemSlot::Legs:
        return point == P::Waist || point == P::RightKnee || point == P::LeftKnee;
    case ItemSlot::Feet:
        return point == P::RightFoot || point == P::LeftFoot;
    }
    return false;
}

TEST_F(CatalogueContent, ItemsHangOnTheirSlotsPoints) {
    int oneHanded = 0, twoHanded = 0;
    for (const Item& item : catalogue->allItems) {
        EXPECT_FALSE(item.slotsPrefab.empty()) << item.id;
        // Holds distinct points: two pieces on the right hand count as one, and the weapon still
        // as one-handed.
        std::set<EquipmentSlot> points;
        for (const SlotPrefab& piece : item.slotsPrefab) {
            EXPECT_TRUE(FitsSlot(item.slotType, piece.slot))
                << item.id << " on " << EquipmentSlotName(piece.slot);
            points.insert(piece.slot);
        }
        // FitsSlot admits only the two feet here, so two distinct points mean one piece on each.
        if (item.slotType == ItemSlot::Feet) {
            EXPECT_EQ(points.size(), 2u) << item.id << " goes on both feet";
        }
        if (item.slotType != ItemSlot::Weapon) continue;
        // A weapon is in the right hand, and in the left too when wielded in both.
        EXPECT_EQ(points.count(EquipmentSlot::RightHand), 1u) << item.id;
        (points.size() == 2 ? twoHanded : oneHanded) += 1;
    }
    EXPECT_GE(oneHanded, 5);
    EXPECT_GE(twoHanded, 3);
}

TEST_F(CatalogueContent, TheExperienceTableStartsAtZeroAndRisesStrictly) {
    const std::vector<int32_t>& table = catalogue->requiredExperienceForLevel;
    // Stops the test on a wrong size, before front() and the indexing below rely on the entries.
    ASSERT_EQ(table.size(), 30u);
    EXPECT_EQ(table.front(), 0);
    // The first loop compares neighbours, the second the steps between them, which may stay equal.
    // 0, 100, 200, 350 passes with steps of 100, 100 and 150; 0, 100, 150 fails because 50 is less
    // than 100.
    for (size_t k = 1; k < table.size(); ++k)
        EXPECT_GT(table[k], table[k - 1]) << "level " << k;
    // Later levels take longer than early ones.
    for (size_t k = 2; k < table.size(); ++k)
        EXPECT_GE(table[k] - table[k - 1], table[k - 1] - table[k - 2]) << "level " << k;
}

TEST_F(CatalogueContent, EveryLevelGrantsOneRewardOfItsOwn) {
    const std::vector<std::string>& byLevel = catalogue->battlePassByLevel;
    ASSERT_EQ(byLevel.size(), catalogue->requiredExperienceForLevel.size());
    // Distinct ids, as many of them as there are rewards, and a successful lookup for each level
    // together mean that each reward is granted at exactly one level.
    EXPECT_EQ(std::set<std::string>(byLevel.begin(), byLevel.end()).size(), byLevel.size())
        << "no reward twice";
    EXPECT_EQ(byLevel.size(), catalogue->allBattlePassItems.size()) << "no reward left out";
    std::map<BattlePassItemType, int> kinds;
    // Levels count from 1 although the vector counts from 0, so the last level equals the size.
    for (int level = 1; level <= static_cast<int>(byLevel.size()); ++level) {
        const BattlePassSO* reward = catalogue->GetLevelReward(level);
        ASSERT_NE(reward, nullptr) << "level " << level;
        ++kinds[reward->type];
        // Gear is checked by the item it names, the other kinds by a positive amount.
        if (reward->type == BattlePassItemType::Gear) {
            EXPECT_TRUE(IsItem(reward->itemId)) << reward->id;
        } else {
            EXPECT_GT(reward->amount, 0) << reward->id;
        }
    }
    EXPECT_GT(kinds[BattlePassItemType::Gutos], 0);
    EXPECT_GT(kinds[BattlePassItemType::Crowns], 0);
    EXPECT_GT(kinds[BattlePassItemType::Gear], 0);
}

TEST_F(CatalogueContent, OffersSellExistingItemsAndTheRotationNamesEveryOfferOnce) {
    for (const ShopItemSO& offer : catalogue->allShopItems) {
        EXPECT_TRUE(IsItem(offer.itemId)) << offer.id;
        EXPECT_GT(offer.amount, 0) << offer.id;
    }
    const ShopRotation& rotation = catalogue->shopRotation;
    // Both lists must fill their sets exactly: a stride of 2 with 3 sets, for instance, needs 6
    // ids.
    EXPECT_EQ(rotation.featuredItemIds.size(),
              static_cast<size_t>(ShopRotation::FeaturedStride * ShopRotation::FeaturedSets));
    EXPECT_EQ(rotation.regularItemIds.size(),
              static_cast<size_t>(ShopRotation::RegularStride * ShopRotation::RegularSets));
    // The two lists are pooled, so an offer that is both featured and regular counts twice and
    // fails.
    std::multiset<std::string> listed(rotation.featuredItemIds.begin(),
                                      rotation.featuredItemIds.end());
    listed.insert(rotation.regularItemIds.begin(), rotation.regularItemIds.end());
    for (const std::string& id : listed) {
        EXPECT_NE(catalogue->GetShopItem(id), nullptr) << id;
        EXPECT_EQ(listed.count(id), 1u) << id;
    }
    // The listed ids are distinct and each finds an offer, so equal sizes mean that no offer is
    // left out.
    EXPECT_EQ(listed.size(), catalogue->allShopItems.size()) << "every offer comes round";
}

// Each item is had one way: the defaults are given, the rest sold once or
// granted once by the battle pass, never both.
TEST_F(CatalogueContent, EveryItemIsObtainableExactlyOneWay) {
    std::map<std::string, int> ways;
    for (const ShopItemSO& offer : catalogue->allShopItems)
        ++ways[offer.itemId];
    for (const BattlePassSO& reward : catalogue->allBattlePassItems)
        if (reward.type == BattlePassItemType::Gear) ++ways[reward.itemId];
    // An item that is neither sold nor granted reads as 0 from the map and fails unless it is a
    // default. One with two offers, or with an offer and a reward, reads as 2.
    for (const Item& item : catalogue->allItems)
        EXPECT_EQ(ways[item.id], item.rarity == ItemRarity::Default ? 0 : 1) << item.id;
}

TEST_F(CatalogueContent, PricesRiseWithRarityInEachCurrency) {
    // The inner map is ordered by the rarity's enumerator value, and the comparison below relies
    // on that order running from cheap to dear.
    std::map<ShopItemPriceType, std::map<ItemRarity, std::pair<int, int>>> range; // min, max
    for (const ShopItemSO& offer : catalogue->allShopItems) {
        const Item* item = catalogue->GetItem(offer.itemId);
        ASSERT_NE(item, nullptr);
        // Inserts the amount as both ends when the rarity is new to this currency, and otherwise
        // returns the existing span. Amounts of 100, 80 and 120 give (100, 100), then (80, 100),
        // then (80, 120).
        auto [it, added] = range[offer.type].try_emplace(item->rarity, offer.amount, offer.amount);
        it->second.first = std::min(it->second.first, offer.amount);
        it->second.second = std::max(it->second.second, offer.amount);
    }
    for (const auto& [currency, byRarity] : range) {
        // Starts again for each currency, so amounts in different currencies are never compared.
        const std::pair<int, int>* below = nullptr;
        for (const auto& [rarity, span] : byRarity) {
            // Spans may not even touch: above one of 80 to 120, the next must begin at 121 or
            // more. A rarity with no offer in this currency is absent, so the comparison is with
            // the nearest lower one that has offers.
            if (below) {
                EXPECT_GT(span.first, below->second)
                    << ShopItemPriceTypeName(currency) << " " << ItemRarityName(rarity);
            }
            below = &span;
        }
    }
}

} // namespace
} // namespace pombel
