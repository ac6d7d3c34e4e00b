/*
 * Builds the game's analytics events as plain values: each function returns a name and its
 * parameters, and sends or stores nothing. The caller passes the result on, for example through
 * AdsManager::LogFBEvent. Reports may depend on the exact spelling of names, keys and texts, so
 * treat a change to one as a change of data format.
 */
#include "game/services/AnalyticsEvents.h"

namespace pombel::AnalyticsEvents {

namespace {
// Plain decimal digits without grouping, so 12000 becomes "12000".
std::string N(int value) {
    return std::to_string(value);
}
} // namespace

AppEvent AppLaunch(int launches) {
    return {"fb_app_launch",
            {{"fb_content_id", "AppLaunch " + N(launches)},
             {"fb_description", "App launched " + N(launches) + " times"}}};
}

AppEvent GameStart(int gamesCount) {
    return {"fb_game_start",
            {{"fb_content_id", "Game start count " + N(gamesCount)},
             {"fb_description", "Game started " + N(gamesCount) + " times"}}};
}

AppEvent MatchPlacement(int placementIndex) {
    // The index counts from zero and the reported place from one: index 0 gives "Placement 1".
    return {"fb_match_placement", {{"fb_content_id", "Placement " + N(placementIndex + 1)}}};
}

AppEvent WonGames(int totalWins) {
    return {"fb_won_games", {{"fb_content_id", "TotalWins " + N(totalWins)}}};
}

AppEvent MobileLevelAchieved(const std::string& battlePassId) {
    return {"fb_mobile_level_achieved",
            {{"fb_content_id", battlePassId},
             {"fb_description", "Achieved battle pass level " + battlePassId},
             {"fb_success", "1"}}};
}

AppEvent OpenBattlePass(int clicks) {
    return {"fb_open_battle_pass", {{"fb_content_id", "BattlePassClicks " + N(clicks)}}};
}

AppEvent OpenShop(int clicks) {
    return {"fb_open_shop", {{"fb_content_id", "ShopClicks " + N(clicks)}}};
}

AppEvent OpenSettings(int clicks) {
    return {"fb_open_settings", {{"fb_content_id", "SettingsClicks " + N(clicks)}}};
}

AppEvent SpentCurrency(const std::string& itemId, const std::string& currency, int amount) {
    return {"fb_spent_currency",
            {{"fb_content_id", itemId},
             {"fb_description", "Bought item " + itemId},
             {"currency", currency},
             {"amount", int64_t{amount}}}};
}

AppEvent IapPurchase(const std::string& productId) {
    return {"fb_iap_purchase",
            {{"fb_content_id", productId}, {"fb_description", "IAP bought " + productId}}};
}

AppEvent MobileContentView() {
    return {"fb_mobile_content_view",
            {{"fb_content_id", "Rewarded"}, {"fb_content_type", "Rewarded video"}}};
}

AppEvent RateShown() {
    return {"fb_rate_shown", {{"fb_content_id", "Rate Panel"}}};
}

AppEvent Rate(int stars) {
    return {"fb_rate", {{"fb_content_id", "Rate " + N(stars)}}};
}

AppEvent AttributionPurchase(const std::string& isoCurrency, const std::string& localizedPrice,
                             const std::string& productId) {
    // This event uses af_ keys where the others use fb_ ones. Quantity and content type are fixed,
    // so one event stands for one bought item.
    return {"af_purchase",
            {{"af_currency", isoCurrency},
             {"af_revenue", localizedPrice},
             {"af_quantity", "1"},
             {"af_content_type", "coins"},
             {"af_content_id", productId}}};
}

} // namespace pombel::AnalyticsEvents
