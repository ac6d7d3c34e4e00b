#pragma once

#include <string>
#include <vector>

namespace pombel {

// The shop's rotating rows as offer ids, set after set: featured set k is
// entries 2k and 2k + 1 of featuredItemIds, regular set k entries 4k .. 4k + 3
// of regularItemIds. Authored in resources/Progression/shop.json.
struct ShopRotation {
    static constexpr int FeaturedStride = 2; // cells in the featured row
    static constexpr int FeaturedSets = 4;
    static constexpr int RegularStride = 4; // cells in the regular row
    static constexpr int RegularSets = 8;

    std::vector<std::string> featuredItemIds;
    std::vector<std::string> regularItemIds;
};

} // namespace pombel
