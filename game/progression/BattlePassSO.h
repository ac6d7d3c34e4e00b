#pragma once

#include <cstdint>
#include <string>

#include "game/progression/CatalogueEnums.h"

namespace pombel {

// One battle pass reward, as authored under resources/BattlePass/. Which
// level grants it is the level table's business (resources/Progression/).
struct BattlePassSO {
    std::string id; // "UnlockedBattlePassItems" holds these
    BattlePassItemType type = BattlePassItemType::Gutos;
    int32_t amount = 0; // coins granted, for Gutos and Crowns
    std::string itemId; // the Item granted, for Gear
    // The gear's icon for Gear, else the currency's ("Gutos", "Crowns"),
    // unless a record names another.
    std::string icon;
};

} // namespace pombel
