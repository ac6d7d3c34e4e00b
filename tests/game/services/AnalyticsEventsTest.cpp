/*
 * Pins the name and parameters of each analytics event the game builds, by comparing the results
 * of the builder functions with a table written out by hand. The builders are called while the
 * table is set up and need no world or service. A new event needs a row here, and a changed text
 * or key fails on its row.
 */
#include "game/services/AnalyticsEvents.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

TEST(AnalyticsEvents, CatalogueNamesKeysAndTexts) {
    using namespace AnalyticsEvents;
    struct Case {
        AppEvent event;
        std::string name;
        // The values are variants, so the integer 30 and the text "30" are not equal; a number in
        // the table has to be written with the type the builder uses.
        EventParameters parameters;
    };
    // Most numbers go into the text as they are given, but MatchPlacement takes a place counted
    // from zero: 0 becomes "Placement 1".
    const Case cases[] = {
        {AppLaunch(2),
         "fb_app_launch",
         {{"fb_content_id", "AppLaunch 2"}, {"fb_description", "App launched 2 times"}}},
        {GameStart(12),
         "fb_game_start",
         {{"fb_content_id", "Game start count 12"}, {"fb_description", "Game started 12 times"}}},
        {MatchPlacement(0), "fb_match_placement", {{"fb_content_id", "Placement 1"}}},
        {WonGames(4), "fb_won_games", {{"fb_content_id", "TotalWins 4"}}},
        {MobileLevelAchieved("bp_3"),
         "fb_mobile_level_achieved",
         {{"fb_content_id", "bp_3"},
          {"fb_description", "Achieved battle pass level bp_3"},
          {"fb_success", "1"}}},
        {OpenBattlePass(1), "fb_open_battle_pass", {{"fb_content_id", "BattlePassClicks 1"}}},
        {OpenShop(3), "fb_open_shop", {{"fb_content_id", "ShopClicks 3"}}},
        {OpenSettings(7), "fb_open_settings", {{"fb_content_id", "SettingsClicks 7"}}},
        {SpentCurrency("head_cap", "Crowns", 30),
         "fb_spent_currency",
         {{"fb_content_id", "head_cap"},
          {"fb_description", "Bought item head_cap"},
          {"currency", "Crowns"},
          {"amount", int64_t{30}}}},
        {IapPurchase("coins_1"),
         "fb_iap_purchase",
         {{"fb_content_id", "coins_1"}, {"fb_description", "IAP bought coins_1"}}},
        {MobileContentView(),
         "fb_mobile_content_view",
         {{"fb_content_id", "Rewarded"}, {"fb_content_type", "Rewarded video"}}},
        {RateShown(), "fb_rate_shown", {{"fb_content_id", "Rate Panel"}}},
        {Rate(5), "fb_rate", {{"fb_content_id", "Rate 5"}}},
        {AttributionPurchase("EUR", "1.99", "coins_1"),
         "af_purchase",
         {{"af_currency", "EUR"},
          {"af_revenue", "1.99"},
          {"af_quantity", "1"},
          {"af_content_type", "coins"},
          {"af_content_id", "coins_1"}}},
    };
    // The parameters are compared as a whole, so an extra key fails just as a missing or altered
    // one does.
    for (const Case& c : cases) {
        EXPECT_EQ(c.event.name, c.name);
        EXPECT_EQ(c.event.parameters, c.parameters) << c.name;
    }
    // The one integer value stays an integer.
    EXPECT_TRUE(
        std::holds_alternative<int64_t>(SpentCurrency("x", "Gutos", 5).parameters.at("amount")));
}

} // namespace
} // namespace pombel
