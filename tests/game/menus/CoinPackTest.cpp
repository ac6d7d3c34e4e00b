// Coin packs bought for real money: the grant, its cues and reports, the
// failure line, the grant that survives a kill between payment and grant,
// and the local store sheet.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/menus/UIManager.h"
#include "game/services/LocalStoreProvider.h"
#include "game/services/PurchaseService.h"
#include "tests/game/menus/ShopFixture.h"

namespace pombel {
namespace {

// The third entry of PackCases, named apart because the tests for single situations buy this pack.
constexpr const char* Pack78000 = "com.kelpwatch.pombel.coins.78000";

class CoinPackTest : public test::ShopFixture {
protected:
    // Currency and price are fixed for whatever id is asked for, so the reports below can be
    // compared with "EUR" and "9.99" even for an id no pack has.
    static PurchaseProduct Product(const std::string& id) {
        return {.id = id, .isoCurrencyCode = "EUR", .localizedPrice = 9.99};
    }
    // The store service pays; the grant follows a frame later.
    void Pay(const std::string& id) {
        purchases->Pay(Product(id));
        // The first frame records the payment under a pending key; the second grants it and
        // removes the record. The kill test stops between the two.
        Frame();
        Frame();
    }
    // Clip names in the order played since the last ClearHistory, repeats included.
    std::vector<std::string> Cues() const {
        std::vector<std::string> cues;
        for (const auto& played : audio->History())
            cues.push_back(played.clip);
        return cues;
    }
    bool Pending() {
        // A record's key is the prefix plus a varying ending, so the entries are searched.
        // Searching backwards from position 0 can match only at the start of the key.
        for (const StoreEntry& entry : GetStore().Entries())
            if (entry.key.rfind(SavedKeys::PendingPurchasePrefix, 0) == 0) return true;
        return false;
    }
    // The buttons whose object, or whose parent, has this name, below an
    // object named `under`, in creation order.
    std::vector<Button*> ButtonsNamed(const std::string& name, const std::string& under) {
        std::vector<Button*> found;
        for (Button* button : GetWorld().FindObjectsOfType<Button>(true)) {
            const SceneObject& object = button->Object();
            const Transform* parent = object.GetTransform().Parent();
            // A button without a parent can match by its own name only, and the walk below then
            // finds nothing above it, so it is left out.
            if (object.Name() != name && !(parent && parent->Object().Name() == name)) continue;
            // The walk starts at the parent, so a button that is itself named `under` does not
            // count as below it. The break keeps a button with two such ancestors from being
            // listed twice.
            for (const Transform* up = parent; up; up = up->Parent()) {
                if (up->Object().Name() != under) continue;
                found.push_back(button);
                break;
            }
        }
        return found;
    }
};

struct PackCase {
    const char* id;
    int gutos;
    const char* cue;
};

const PackCase PackCases[] = {
    {"com.kelpwatch.pombel.coins.12500", 12500, "Coins12500"},
    {"com.kelpwatch.pombel.coins.27500", 27500, "Coins27500"},
    {Pack78000, 78000, "Coins78000"},
    {"com.kelpwatch.pombel.coins.170000", 170000, "Coins170000"},
};

class CoinPackGrant : public CoinPackTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(CoinPackGrant, GrantsThePackRollsTheCounterPlaysItsCuesAndReportsIt) {
    const PackCase& c = GetParam();
    // A balance other than zero tells adding from replacing: 500 and the 12500 pack must give
    // 13000. It is stored before the launch, so the game starts with it.
    GetStore().SetInt(SavedKeys::Gutos, 500);
    Launch();
    // Sounds of the launch itself would break the exact comparison of cues below.
    audio->ClearHistory();
    Pay(c.id);
    // The whole amount is saved at the grant, while the counter on screen is still on its way
    // there.
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 500 + c.gutos);
    EXPECT_EQ(Cues(), (std::vector<std::string>{c.cue, SoundCues::IAPPurchase}));
    Frame();
    // The counter runs from the old balance to the new one in half a second.
    const int shown = std::stoi(Ui().gutosTMP->GetText());
    EXPECT_GT(shown, 500);
    EXPECT_LT(shown, 500 + c.gutos);
    Seconds(0.5f);
    EXPECT_EQ(Ui().gutosTMP->GetText(), std::to_string(500 + c.gutos));
    // Whole objects are compared, so an extra field fails as well as a missing one. In the report
    // after this one, price and quantity are text, not numbers.
    EXPECT_EQ(LastEvent("fb_iap_purchase"),
              (nlohmann::json{{"fb_content_id", c.id},
                              {"fb_description", std::string("IAP bought ") + c.id}}));
    EXPECT_EQ(LastEvent("af_purchase"), (nlohmann::json{{"af_currency", "EUR"},
                                                        {"af_revenue", "9.99"},
                                                        {"af_quantity", "1"},
                                                        {"af_content_type", "coins"},
                                                        {"af_content_id", c.id}}));
    // A record left behind would be granted again at the next start.
    EXPECT_FALSE(Pending());
}

// The cue doubles as the test's name, since GoogleTest allows no dots in names and the ids are
// full of them.
INSTANTIATE_TEST_SUITE_P(Packs, CoinPackGrant, ::testing::ValuesIn(PackCases),
                         [](const auto& info) { return std::string(info.param.cue); });

TEST_F(CoinPackTest, AGrantStopsAtTheLargestBalanceTheStoreKeeps) {
    constexpr int Largest = std::numeric_limits<int32_t>::max();
    // There is room for 1000 more and the pack brings 78000, so a plain sum would pass the 32-bit
    // limit by 77000. The balance must stop at the limit instead of wrapping to a negative number.
    GetStore().SetInt(SavedKeys::Gutos, Largest - 1000);
    Launch();
    Pay(Pack78000);
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), Largest);
    Seconds(0.6f);
    EXPECT_EQ(Ui().gutosTMP->GetText(), std::to_string(Largest));
    // The purchase counts as settled although only part of the pack fitted.
    EXPECT_FALSE(Pending());
}

TEST_F(CoinPackTest, AnUnknownIdGrantsNothingButIsStillReported) {
    GetStore().SetInt(SavedKeys::Gutos, 500);
    Launch();
    // The first id is the 170000 pack's with one zero missing, the second is a real id in
    // capitals: a pack is found by its exact id, not by a beginning or regardless of case.
    for (const char* id :
         {"com.kelpwatch.pombel.coins.17000", "COM.KELPWATCH.POMBEL.COINS.78000"}) {
        audio->ClearHistory();
        Pay(id);
        EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 500) << id;
        EXPECT_TRUE(Cues().empty()) << id;
        // The two ids differ, so the second round cannot pass on the event left by the first.
        EXPECT_EQ(LastEvent("fb_iap_purchase")["fb_content_id"], id);
        EXPECT_EQ(LastEvent("af_purchase")["af_content_id"], id);
    }
    EXPECT_FALSE(Pending());
}

TEST_F(CoinPackTest, AFailureWritesOneLineWithItsReasonAndChangesNothing) {
    GetStore().SetInt(SavedKeys::Gutos, 500);
    Launch();
    const std::vector<std::pair<PurchaseFailureReason, const char*>> reasons{
        {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
        {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
        {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
        {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
        {PurchaseFailureReason::UserCancelled, "UserCancelled"},
        {PurchaseFailureReason::Unknown, "Unknown"},
    };
    Ui().ShowIAPPopup();
    // The popup gets time to open, so its own sounds are over before the history is cleared.
    Seconds(1.5f);
    audio->ClearHistory();
    for (const auto& [reason, name] : reasons) {
        // A new capture for each reason, so the count of one line covers this failure alone.
        LogCapture log;
        purchases->Fail(Product(Pack78000), reason);
        Frame();
        EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Purchase Failed: ") + Pack78000 +
                                                     "    Reason: " + name));
        // Summed over the three levels, so a second line fails the test even if it is a warning or
        // an error.
        EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Warning) +
                      log.Count(LogLevel::Error),
                  1u);
    }
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 500);
    EXPECT_TRUE(Cues().empty());
    EXPECT_TRUE(Ui().iapPopup.IsShown());
    EXPECT_TRUE(LastEvent("fb_iap_purchase").empty());
}

TEST_F(CoinPackTest, AGameKilledBetweenPaymentAndGrantGrantsAtTheNextStartExactlyOnce) {
    GetStore().SetInt(SavedKeys::Gutos, 500);
    Launch();
    // Not the fixture's Pay, whose second frame would already make the grant.
    purchases->Pay(Product(Pack78000));
    Frame(); // the payment is recorded; the grant would come next frame
    ASSERT_TRUE(Pending());
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 500);

    // Killed: a new process on the same saved game, started as the game
    // starts, with no purchase asked for.
    Launch(false);
    // The wait ends as soon as the record is gone. The balance must then be 500 + 78000 = 78500.
    ASSERT_TRUE(StepUntil([&] { return !Pending(); }, 2.0f));
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 78500);
    EXPECT_EQ(Played(SoundCues::Coins78000), 1);

    Launch(false); // and again, after the grant: nothing more
    Seconds(1.0f);
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 78500);
}

TEST_F(CoinPackTest, AnUnreadablePendingRecordIsKeptAndGrantsNothing) {
    GetStore().SetInt(SavedKeys::Gutos, 500);
    const std::string key = PurchaseService::PendingKey("9");
    // Well-formed JSON, but its id is a number where a product id is text.
    GetStore().SetString(key, "{\"id\": 5}");
    // The capture begins before the launch, since pending records are taken up at the start.
    LogCapture log;
    Launch();
    Seconds(0.5f);
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 500);
    EXPECT_EQ(GetStore().GetString(key), "{\"id\": 5}");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "PendingPurchase9 is unreadable"));
}

TEST_F(CoinPackTest, APackButtonOfThePopupBuysItsPackAtTheCataloguePrice) {
    Launch();
    Ui().ShowIAPPopup();
    // The popup must accept input before a tap on it can count.
    ASSERT_TRUE(StepUntil([&] { return Ui().iapPopup.IsInteractable(); }));
    const std::vector<Button*> packs = ButtonsNamed("Pack", "Coin Packs");
    ASSERT_EQ(packs.size(), 4u);
    purchases->hold = true;
    // Index 2 is the third button created, which must belong to the third pack; a change in the
    // order of the buttons shows here.
    Tap(*packs[2]);
    ASSERT_EQ(purchases->Asked().size(), 1u);
    EXPECT_EQ(purchases->Asked()[0].id, Pack78000);
    EXPECT_EQ(purchases->Asked()[0].isoCurrencyCode, "EUR");
    EXPECT_DOUBLE_EQ(purchases->Asked()[0].localizedPrice, 9.99);
}

TEST_F(CoinPackTest, TheLocalStoreSheetPaysOnBuyAndFailsOnCancel) {
    GetStore().SetInt(SavedKeys::Gutos, 500);
    Launch();
    // The cast is unchecked. It holds because the provider installed here is the one built in the
    // same call.
    auto& sheet = static_cast<LocalStoreProvider&>(
        PurchaseService::Install(GetWorld(), std::make_unique<LocalStoreProvider>(GetWorld())));
    PurchaseService& service = PurchaseService::Of(GetWorld());

    service.Buy(Pack78000);
    Frame();
    ASSERT_TRUE(sheet.IsOpen());
    LogCapture log;
    service.Buy("com.kelpwatch.pombel.coins.12500"); // one at a time
    Frame();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "Reason: ExistingPurchasePending"));
    const std::vector<Button*> cancel = ButtonsNamed("Cancel", "Local Store");
    // A single Cancel button also shows that the refused second purchase opened no sheet of its
    // own.
    ASSERT_EQ(cancel.size(), 1u);
    Tap(*cancel[0]);
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Purchase Failed: ") + Pack78000 +
                                                 "    Reason: UserCancelled"));
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 500);

    // The same pack again: a cancelled purchase must not block the next one as a pending one does.
    service.Buy(Pack78000);
    Frame();
    const std::vector<Button*> buy = ButtonsNamed("Buy", "Local Store");
    ASSERT_EQ(buy.size(), 1u);
    Tap(*buy[0]);
    Frame();
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 78500);
    EXPECT_EQ(LastEvent("af_purchase")["af_revenue"], "9.99");
}

} // namespace
} // namespace pombel
