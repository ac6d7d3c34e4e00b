#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"
#include "game/progression/BattlePassSO.h"
#include "game/progression/Item.h"
#include "game/progression/ShopItemSO.h"
#include "game/progression/ShopRotation.h"

namespace pombel {

class World;

// The catalogue: every item, shop offer and battle pass reward, and the
// experience table, read from the resource folder when it wakes. Read-only
// reference data; what the player owns is kept in the store as id lists
// (IdList). The first instance of a world survives scene loads; a later
// copy removes its own object.
//
// Lookup contract. The Get...Item lookups scan for exactly one record with
// the id (ordinal equality). No record, or more than one, logs an error
// naming the kind and the id and returns null: the caller must test the
// result and abandon its operation there (there is no fallback record).
// GetRequiredExperience outside the table logs an error and returns no
// value, with the same duty for the caller.
class ResourceManager : public Component {
public:
    // The world's catalogue, or null before it woke.
    static ResourceManager* Instance(World& world);

    // Folders (and files) under the resource folder.
    std::string itemsRelativePath = "Items/";
    std::string shopItemsRelativePath = "Shop/";
    std::string battlePassItemsRelativePath = "BattlePass/";
    std::string levelsRelativePath = "Progression/levels.json";
    std::string shopRotationRelativePath = "Progression/shop.json";

    // In the order the resource loader returns them.
    std::vector<Item> allItems;
    std::vector<ShopItemSO> allShopItems;
    std::vector<BattlePassSO> allBattlePassItems;
    // Entry k - 1 is the accumulated experience at which level k begins; the
    // table's length is the maximum level.
    std::vector<int32_t> requiredExperienceForLevel;
    // The battle pass reward ids in level order: entry k is the reward of
    // level k + 1, one per level of the table. The battle pass strip and the
    // round's results both read this one list.
    std::vector<std::string> battlePassByLevel;
    // The shop's featured and regular rows, set after set.
    ShopRotation shopRotation;

    int ExecutionOrder() const override { return ExecutionOrders::ResourceManager; }
    void Awake() override;

    // Replaces everything above with what `resourceDir` holds. Bad records
    // are logged and skipped (see CatalogueParser).
    void Load(const std::filesystem::path& resourceDir);

    const Item* GetItem(std::string_view itemId) const;
    // Matched against the offer's own id.
    const ShopItemSO* GetShopItem(std::string_view itemId) const;
    const BattlePassSO* GetBattlePassItem(std::string_view itemId) const;
    // The reward `level` grants (entry level - 1 of battlePassByLevel), or
    // null with an error for a level outside the table or an unknown id.
    const BattlePassSO* GetLevelReward(int level) const;

    // The experience at which level currentLevel + 1 begins: pass level - 1
    // for the start of the current level, level for the next one. Test
    // IsMaxLevel first: there is no entry for the level after the last.
    std::optional<int32_t> GetRequiredExperience(int currentLevel) const;
    // The level for an accumulated experience: k for e(k-1) <= experience <
    // e(k), the maximum from the last entry on, 1 below the first entry or
    // with an empty table.
    int GetLevel(int experience) const;
    // True exactly when `level` is the table's length.
    bool IsMaxLevel(int level) const;
    int MaxLevel() const { return static_cast<int>(requiredExperienceForLevel.size()); }
};

} // namespace pombel
