#pragma once

#include <array>
#include <string_view>

namespace pombel {

// One coin pack sold for real money: its store product id, the Gutos it
// grants (also the number at the end of the id, kept apart on purpose) and
// the cue played when it is bought.
struct CoinPack {
    std::string_view productId;
    int gutos = 0;
    std::string_view cue;
};

namespace CoinPacks {

// In table order; product ids are compared exactly, letter case included.
const std::array<CoinPack, 4>& All();
const CoinPack* Find(std::string_view productId);

} // namespace CoinPacks

} // namespace pombel
