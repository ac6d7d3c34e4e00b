/*
 * Reads the store currency and pack prices from the settings; a pack's key ends in its Gutos
 * count.
 */
#include "game/services/CoinPackPrices.h"

#include <cmath>

#include "engine/settings/Settings.h"
#include "game/services/CoinPacks.h"

namespace pombel {

std::string CoinPackPrices::Currency(const Settings& settings) {
    return settings.GetString(CurrencyKey);
}

double CoinPackPrices::Price(const Settings& settings, const CoinPack& pack) {
    constexpr double CentsPerUnit = 100.0;
    const float price = settings.GetFloat(std::string(PricePrefix) + std::to_string(pack.gutos));
    // A float 4.99 widens to about 4.98999977; rounding 498.999977 to 499 restores 4.99.
    return std::round(static_cast<double>(price) * CentsPerUnit) / CentsPerUnit;
}

} // namespace pombel
