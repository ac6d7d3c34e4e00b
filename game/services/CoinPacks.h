#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pombel {

class Settings;

// One coin pack sold for real money: its store product id, the Gutos it
// grants (also the number at the end of the id, kept apart on purpose) and
// the cue played when it is bought.
struct CoinPack {
    std::string_view productId;
    int gutos = 0;
    std::string_view cue;
};

namespace CoinPacks {

inline constexpr std::string_view IdPrefix = "com.kelpwatch.pombel.coins.";

// In table order; product ids are compared exactly, letter case included.
const std::array<CoinPack, 4>& All();
const CoinPack* Find(std::string_view productId);

} // namespace CoinPacks

// The local store's sheet of prices, from the settings: "iap_store.currency"
// (an ISO code) and "iap_store.price_<gutos>" per pack.
struct CoinPackPrices {
    static constexpr const char* CurrencyKey = "iap_store.currency";
    static constexpr const char* PricePrefix = "iap_store.price_";

    static std::string Currency(const Settings& settings);
    // Rounded to the cent (the settings hold a float); 0 when there is none.
    static double Price(const Settings& settings, const CoinPack& pack);
};

} // namespace pombel
