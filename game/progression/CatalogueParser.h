#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progression/BattlePassSO.h"
#include "game/progression/Item.h"
#include "game/progression/ShopItemSO.h"
#include "game/progression/ShopRotation.h"

namespace pombel {

struct ResourceRecord;

// The experience table with the battle pass reward of each level: row k is
// level k + 1, which begins at requiredExperience[k] and grants rewardIds[k].
struct LevelTable {
    std::vector<int32_t> requiredExperience;
    std::vector<std::string> rewardIds;
};

// Reads the catalogue's JSON. Records are objects with exactly the fields of
// their type; enumerations are given by member name ("Head") or stored value
// (1). A record with a missing, unknown or ill-typed field, an empty id or an
// id with a comma is rejected.
namespace CatalogueParser {

// Throw ResourceParseError naming the field at fault.
Item ParseItem(const nlohmann::json& record);
ShopItemSO ParseShopItem(const nlohmann::json& record);
BattlePassSO ParseBattlePassItem(const nlohmann::json& record);

// A table file: {"items": [...]}, {"offers": [...]} or {"rewards": [...]}.
// Each bad record is logged as an error naming the file, its place and id,
// and skipped; a file that holds no such table throws ResourceParseError.
std::vector<Item> ParseItemTable(const ResourceRecord& file);
std::vector<ShopItemSO> ParseShopTable(const ResourceRecord& file);
std::vector<BattlePassSO> ParseBattlePassTable(const ResourceRecord& file);

// {"levels": [{"level": 1, "experience": 0, "reward": "..."}, ...]}. Levels
// run 1, 2, ... in order, the first begins at 0 and each begins above the
// one before. The first row that breaks this ends the table with an error
// naming `source` and the level; the rows before it stay, so the table in
// use is always sound (an unreadable file gives an empty table).
LevelTable ParseLevelTable(const nlohmann::json& file, std::string_view source);

// {"featuredItemIds": [...], "regularItemIds": [...]}. A list that is not
// all ids is logged and left empty (its row then keeps its authored look).
ShopRotation ParseShopRotation(const nlohmann::json& file, std::string_view source);

} // namespace CatalogueParser

} // namespace pombel
