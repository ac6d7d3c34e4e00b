#pragma once

#include <string>

#include "engine/analytics/AnalyticsEvent.h"

namespace pombel {

// Values are texts, except the integer "amount" of a purchase.
struct AppEvent {
    std::string name;
    EventParameters parameters;
};

// The catalogue of every event the game reports, with its exact names, keys
// and value texts. Counters behind a value are raised and saved by the
// caller before the event is built.
namespace AnalyticsEvents {

AppEvent AppLaunch(int launches);
AppEvent GameStart(int gamesCount);
AppEvent MatchPlacement(int placementIndex); // 0 = first
AppEvent WonGames(int totalWins);
AppEvent MobileLevelAchieved(const std::string& battlePassId);
AppEvent OpenBattlePass(int clicks);
AppEvent OpenShop(int clicks);
AppEvent OpenSettings(int clicks);
AppEvent SpentCurrency(const std::string& itemId, const std::string& currency, int amount);
AppEvent IapPurchase(const std::string& productId);
AppEvent MobileContentView();
AppEvent RateShown();
AppEvent Rate(int stars);

// The attribution service's purchase event.
AppEvent AttributionPurchase(const std::string& isoCurrency, const std::string& localizedPrice,
                             const std::string& productId);

} // namespace AnalyticsEvents

} // namespace pombel
