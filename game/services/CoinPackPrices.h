#pragma once

#include <string>

namespace pombel {

class Settings;
struct CoinPack;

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
