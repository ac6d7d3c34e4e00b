#pragma once

#include <cstdint>
#include <string>

#include "game/progression/CatalogueEnums.h"

namespace pombel {

// One offer of the shop, as authored under resources/Shop/.
struct ShopItemSO {
    std::string id; // the key the shop's cells and rotation lists carry
    ShopItemPriceType type = ShopItemPriceType::Gutos;
    int32_t amount = 0; // the price, in units of `type`
    std::string itemId; // the Item sold
    std::string icon;   // the sold item's icon unless a record names another
};

} // namespace pombel
