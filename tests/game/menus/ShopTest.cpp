/*
 * Drives the shop through its day: the time answer picks the sets on offer, a tap tries an item
 * on, and buying pays for it or signals a shortage. Most tests launch, script the time answer, and
 * then open the shop, in that order, since Launch creates the transport that AnswerTime speaks to
 * and the opened shop sends the request. Featured sets hold two offers and last 48 hours, regular
 * sets hold four and last 24, both counted from the first day saved in the store. Expectations are
 * read from the widgets, the store, the sound history and the logged events.
 */
#include "game/menus/Shop.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/menus/ShopItem.h"
#include "game/menus/ShopWardrobe.h"
#include "game/menus/UIManager.h"
#include "game/progression/IdList.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/ShopClock.h"
#include "game/progression/ShopItemSO.h"
#include "game/progression/SkinManager.h"
#include "tests/game/menus/ShopFixture.h"

namespace pombel {
namespace {

// The store keeps the first day as a decimal string of ticks, so the expected value is built in
// the same form.
std::string Ticks(int year, int month, int day) {
    return std::to_string(ShopClock::Ticks(year, month, day));
}

class ShopTest : public test::ShopFixture {
protected:
    // Opens the shop and waits until it takes input.
    void Open() {
        Ui().ShowShop();
        ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    }
    // A missing label reads as "?", which fails the comparison instead of dereferencing null.
    static std::string Shown(const Ref<Text>& label) { return label ? label->GetText() : "?"; }
    std::string Featured() { return Shown(TheShop().featuredTimeTMP); }
    std::string Regular() { return Shown(TheShop().regularTimeTMP); }
    std::string OfferIn(const Ref<ShopItem>& cell) { return cell->ItemId(); }
    // The lists hold the sets end to end, so set n starts at entry 2n of the featured list and 4n
    // of the regular one. The reference belongs to the current world's ResourceManager and does
    // not outlast a Launch.
    const std::vector<std::string>& Rotation(bool featured) {
        const ShopRotation& rotation = ResourceManager::Instance(GetWorld())->shopRotation;
        return featured ? rotation.featuredItemIds : rotation.regularItemIds;
    }
};

// Nothing is saved yet, so the answer's own day becomes the start, without its time of day. At
// 15:30 on that day 48 h - 15 h 30 m leaves 32h 30m for the featured row, and 24 h - 15 h 30 m
// leaves 8h 30m for the regular one.
TEST_F(ShopTest, TheFirstAnswerStoresItsDayAndChoosesTheFirstSets) {
    Launch();
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    EXPECT_EQ(GetStore().GetString(SavedKeys::FirstAppOpenTicks), Ticks(2026, 3, 10));
    EXPECT_EQ(Featured(), "32h 30m");
    EXPECT_EQ(Regular(), "8h 30m");
    EXPECT_EQ(TheShop().featuredSetIndex, 0);
    EXPECT_EQ(TheShop().regularSetIndex, 0);
    EXPECT_EQ(OfferIn(TheShop().featuredShopItems[1]), Rotation(true)[1]);
    EXPECT_EQ(OfferIn(TheShop().regularShopItems[3]), Rotation(false)[3]);
    // Counted down by the frames since the answer.
    EXPECT_LE(TheShop().timeLeftToUpdate, 8.5f * 3600.0f);
    // The countdown has run during the frames that Open took, so it may be up to 5 seconds under
    // 30600.
    EXPECT_GT(TheShop().timeLeftToUpdate, 8.5f * 3600.0f - 5.0f);
    EXPECT_EQ(network->Sent().size(), 1u);
}

// 73 h is one featured period of 48 with 25 over, and three regular periods of 24 with 1 over;
// both rows therefore have 23 h left. Featured set 1 starts at entry 1 * 2 = 2 and regular set 3
// at entry 3 * 4 = 12.
TEST_F(ShopTest, LaterAnswersCountWholePeriodsFromTheStoredDay) {
    GetStore().SetString(SavedKeys::FirstAppOpenTicks, Ticks(2026, 3, 10));
    Launch();
    AnswerTime("2026-03-13T01:00:00Z"); // 73 h later
    Open();
    EXPECT_EQ(TheShop().featuredSetIndex, 1);
    EXPECT_EQ(TheShop().regularSetIndex, 3);
    EXPECT_EQ(Featured(), "23h 0m");
    EXPECT_EQ(Regular(), "23h 0m");
    EXPECT_EQ(OfferIn(TheShop().featuredShopItems[0]), Rotation(true)[2]);
    EXPECT_EQ(OfferIn(TheShop().regularShopItems[0]), Rotation(false)[12]);
    // A later answer must not move the saved day, or the count of periods would start again.
    EXPECT_EQ(GetStore().GetString(SavedKeys::FirstAppOpenTicks), Ticks(2026, 3, 10));
}

// The expected numbers follow division that truncates toward zero: -25 / 48 is 0 with -25 over, so
// 48 + 25 = 73 h are left, while -25 / 24 is -1 with -1 over, so 24 + 1 = 25 h are left. Only a
// negative set index leaves its row unfilled.
TEST_F(ShopTest, AClockBeforeTheStoredDayKeepsTheRowsItCannotFill) {
    GetStore().SetString(SavedKeys::FirstAppOpenTicks, Ticks(2026, 3, 10));
    Launch();
    // 25 h early: the featured set is still 0, the regular one is -1.
    AnswerTime("2026-03-08T23:00:00Z");
    LogCapture log;
    Open();
    EXPECT_EQ(TheShop().featuredSetIndex, 0);
    EXPECT_EQ(TheShop().regularSetIndex, -1);
    EXPECT_EQ(Featured(), "73h 0m");
    EXPECT_EQ(Regular(), "25h 0m");
    EXPECT_EQ(OfferIn(TheShop().featuredShopItems[0]), Rotation(true)[0]);
    for (const Ref<ShopItem>& cell : TheShop().regularShopItems)
        EXPECT_EQ(cell->item, nullptr) << "a regular cell changed";
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "regular row's set -1"));
}

TEST_F(ShopTest, AnIdListTooShortForTheSetLeavesThatRowAlone) {
    GetStore().SetString(SavedKeys::FirstAppOpenTicks, Ticks(2026, 3, 10));
    Launch();
    TheShop().featuredItemIds.resize(5); // set 2 needs entries 4 and 5
    AnswerTime("2026-03-14T12:00:00Z");  // 108 h: featured set 2, regular set 4
    LogCapture log;
    Open();
    EXPECT_EQ(TheShop().featuredSetIndex, 2);
    // Entry 4 exists and could fill the first cell, yet both stay empty: a row is filled whole or
    // not at all.
    for (const Ref<ShopItem>& cell : TheShop().featuredShopItems)
        EXPECT_EQ(cell->item, nullptr);
    // The rows are independent, so the regular one still shows set 4, from entry 4 * 4 = 16.
    EXPECT_EQ(OfferIn(TheShop().regularShopItems[0]), Rotation(false)[16]);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "entry 5 of a list of 5"));
}

TEST_F(ShopTest, AnOfferForAnItemTheCatalogueLacksLeavesThatRowAlone) {
    Launch();
    ResourceManager& catalogue = *ResourceManager::Instance(GetWorld());
    // The rotation names offers by id, and each offer names the item it sells. Breaking the second
    // featured offer's item shows that the first cell is not filled ahead of the failure.
    for (ShopItemSO& offer : catalogue.allShopItems)
        if (offer.id == Rotation(true)[1]) offer.itemId = "no_such_item";
    AnswerTime("2026-03-10T15:30:00Z");
    LogCapture log;
    Open();
    for (const Ref<ShopItem>& cell : TheShop().featuredShopItems)
        EXPECT_EQ(cell->item, nullptr) << "a featured cell changed";
    EXPECT_EQ(OfferIn(TheShop().regularShopItems[0]), Rotation(false)[0]);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"no_such_item\""));
}

TEST_F(ShopTest, AnOwnedOfferShowsAsOwnedAndTakesNoTaps) {
    Launch();
    const ShopItemSO* offer = ResourceManager::Instance(GetWorld())->GetShopItem(Rotation(true)[0]);
    ASSERT_NE(offer, nullptr);
    const std::string itemId = offer->itemId;
    // The saved gear lists items and not offers, which is why the offer is looked up first for its
    // itemId.
    IdList::AppendSaved(GetStore(), SavedKeys::UnlockedGear, itemId);
    Launch(); // the menu's wardrobe reads the saved gear as it starts
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    const ShopItem& owned = *TheShop().featuredShopItems[0];
    // The neighbouring cell is the control: the owned look must belong to one offer and not to the
    // whole row.
    const ShopItem& forSale = *TheShop().featuredShopItems[1];
    EXPECT_TRUE(owned.ownedGameobject->ActiveSelf());
    EXPECT_FALSE(owned.priceGameobject->ActiveSelf());
    EXPECT_FALSE(owned.button->Interactable());
    EXPECT_FALSE(forSale.ownedGameobject->ActiveSelf());
    EXPECT_TRUE(forSale.button->Interactable());
}

// The request itself succeeds with status 200, and it is the body that cannot be read. That must
// not save a first day, since every later set is counted from it.
TEST_F(ShopTest, AFailedAnswerKeepsTheRowsAndWritesNothing) {
    Launch();
    network->Respond(TimeUrl, WebResponse{200, "not json", ""});
    LogCapture log;
    Ui().ShowShop();
    // Ten frames are a sixth of a second, well inside the one second wait, so a second request
    // here would mean that the shop asks again too early.
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(GetStore().HasKey(SavedKeys::FirstAppOpenTicks));
    EXPECT_EQ(TheShop().featuredSetIndex, -1);
    EXPECT_EQ(Featured(), "--h --m");
    for (const Ref<ShopItem>& cell : TheShop().featuredShopItems)
        EXPECT_FALSE(cell->button->Interactable()) << "an empty cell takes taps";
    // One request, not one a frame; the next waits a second.
    EXPECT_EQ(network->Sent().size(), 1u);
    AnswerTime("2026-03-10T15:30:00Z");
    // Long enough for the one second wait to end and the second answer to arrive.
    Seconds(1.5f);
    EXPECT_EQ(network->Sent().size(), 2u);
    EXPECT_EQ(Featured(), "32h 30m");
}

// What the shop asked of the wardrobe, in order.
class RecordingWardrobe : public ShopWardrobe {
public:
    explicit RecordingWardrobe(std::vector<std::string>& calls) : calls(calls) {}
    // Nothing counts as owned, so the offers stay for sale whatever the store holds.
    bool IsItemUnlocked(const std::string&) override { return false; }
    void EquipTemporary(const std::string& id) override { calls.push_back("try " + id); }
    void DequipTemporary(const std::string& id) override { calls.push_back("untry " + id); }
    // Records the call and leaves the batch alone, so a purchase in this test adds no gear through
    // the wardrobe.
    void UnlockNewItem(const std::string& id, StoreBatch&) override {
        calls.push_back("unlock " + id);
    }

private:
    // The list stays with the test, because the recorder itself is handed over to the shop.
    std::vector<std::string>& calls;
};

// Two rounds on two cells: the first purchase fails and is left with OnBack, the second succeeds.
// The order of the last two calls matters: the try-on is taken off before the same item is
// unlocked for good.
TEST_F(ShopTest, TheTryOnIsUndoneOnBackAndBeforeTheBoughtItemIsUnlocked) {
    Launch();
    std::vector<std::string> calls;
    // Replaced before Open, so that the cells are set up against the recorder.
    TheShop().SetWardrobe(std::make_unique<RecordingWardrobe>(calls));
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    ShopItem& first = *TheShop().regularShopItems[0];
    ShopItem& second = *TheShop().regularShopItems[1];
    const std::string a = first.item->itemId;
    const std::string b = second.item->itemId;
    // One below the price, so the purchase is refused and no "unlock" for the first item may
    // appear in the list. The test counts on both offers being priced in Gutos.
    GetStore().SetInt(SavedKeys::Gutos, first.ItemPrice() - 1);
    TheShop().OnItemClick(first);
    TheShop().OnItemBuy(); // one short: the try-on stays
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    TheShop().OnBack();
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    GetStore().SetInt(SavedKeys::Gutos, second.ItemPrice());
    TheShop().OnItemClick(second);
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    TheShop().OnItemBuy();
    EXPECT_EQ(calls, (std::vector<std::string>{"try " + a, "untry " + a, "try " + b, "untry " + b,
                                               "unlock " + b}));
}

// An offer whose item can never become owned, with enough to pay for it.
struct UnsellableCase {
    const char* name;
    bool owned; // else the catalogue has no such item
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from ShopTest.
class ShopUnsellable : public ShopTest, public ::testing::WithParamInterface<UnsellableCase> {};

// Both cases get as far as the buy button with enough money, and the purchase must then be refused
// as a whole: no payment, no saved change, no purchase sound and no event, just one logged error.
TEST_P(ShopUnsellable, IsNeitherPaidForNorWritten) {
    Launch();
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    ShopItem& cell = *TheShop().regularShopItems[0];
    // A copy, so that only this cell offers the unknown item and the catalogue keeps its own
    // entry.
    ShopItemSO orphan = *cell.item;
    orphan.itemId = "no_such_item";
    if (!GetParam().owned) cell.Setup(orphan, TheShop().Wardrobe());
    Tap(*cell.button);
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    // Owned while tried on, as a reward granted meanwhile would make it.
    if (GetParam().owned) SkinManager::Instance(GetWorld())->UnlockNewItem(cell.item->itemId);
    const char* key =
        cell.ItemPriceType() == ShopItemPriceType::Crowns ? SavedKeys::Crowns : SavedKeys::Gutos;
    // Five more than the price, so a shortage cannot be the reason for the refusal.
    GetStore().SetInt(key, cell.ItemPrice() + 5);
    // Copied after the balance is set; comparing all entries later also catches a write to a key
    // that this test does not name.
    const auto saved = GetStore().Entries();
    LogCapture log;
    TheShop().OnItemBuy();
    Seconds(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(GetStore().Entries() == saved) << "a saved key changed";
    EXPECT_EQ(Played(SoundCues::ItemPurchase), 0);
    EXPECT_EQ(Played(SoundCues::Error), 0) << "reported as a shortage";
    EXPECT_TRUE(LastEvent("fb_spent_currency").empty());
    EXPECT_TRUE(Ui().shopShell.buyButton->Object().ActiveSelf());
}

const UnsellableCase UnsellableCases[] = {
    {"ItemUnknownToTheCatalogue", false},
    {"ItemOwnedAlready", true},
};

INSTANTIATE_TEST_SUITE_P(Offers, ShopUnsellable, ::testing::ValuesIn(UnsellableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The back key must do what the shop's own way back does: take the item off, hide the buy button
// and bring the offer list back, without leaving the shop.
TEST_F(ShopTest, TheBackKeyOnTheBuyButtonTakesTheTryOnOff) {
    Launch();
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    ShopItem& cell = *TheShop().regularShopItems[0];
    Tap(*cell.button);
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    const SkinManager& wardrobe = *SkinManager::Instance(GetWorld());
    ASSERT_EQ(wardrobe.TriedOn(), cell.item->itemId);
    Ui().BackKeys().Handle(true);
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    EXPECT_EQ(wardrobe.TriedOn(), "");
    EXPECT_FALSE(Ui().shopShell.buyButton->Object().ActiveSelf());
    EXPECT_TRUE(Ui().shop.scrollViewRectTransform->Object().ActiveSelf());
}

// Buying, with the player's balance at the price or one below it.
struct BuyCase {
    const char* name;
    bool crowns;
    int shortBy;
};

class ShopBuying : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuying, PaysExactlyThePriceOrSignalsTheShortage) {
    const BuyCase& c = GetParam();
    Launch();
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    ShopItem* chosen = nullptr;
    // The rows are copied into this list, but the copies refer to the same cells, so `chosen` is
    // the one on screen. The first match wins, featured before regular.
    for (const auto& row : {TheShop().featuredShopItems, TheShop().regularShopItems})
        for (const Ref<ShopItem>& cell : row)
            if (!chosen && (cell->ItemPriceType() == ShopItemPriceType::Crowns) == c.crowns)
                chosen = cell.Get();
    ASSERT_NE(chosen, nullptr) << "no offer in that currency on display";
    const char* key = c.crowns ? SavedKeys::Crowns : SavedKeys::Gutos;
    const int price = chosen->ItemPrice();
    // With shortBy 0 the balance equals the price, the smallest that must suffice; with 1 it is
    // the largest that must not.
    GetStore().SetInt(key, price - c.shortBy);
    // The item's id, not the offer's: the wardrobe, the saved gear and the event all use it.
    const std::string itemId = chosen->item->itemId;

    Tap(*chosen->button);
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    EXPECT_TRUE(Ui().shopShell.buyButton->Object().ActiveSelf());
    EXPECT_EQ(TheShop().buyPriceAmount->GetText(), std::to_string(price));
    EXPECT_EQ(TheShop().buyCrownGameobject->ActiveSelf(), c.crowns);
    // Tried on the menu's wardrobe model while the buy button shows.
    const SkinManager* wardrobe = SkinManager::Instance(GetWorld());
    ASSERT_NE(wardrobe, nullptr);
    EXPECT_EQ(wardrobe->TriedOn(), itemId);
    TheShop().OnItemBuy();
    Seconds(1.0f);
    // Bought: owned in the wardrobe, with its cell, and no longer tried on.
    EXPECT_EQ(wardrobe->CellOf(itemId) != nullptr, c.shortBy == 0);
    EXPECT_EQ(wardrobe->TriedOn(), c.shortBy == 0 ? "" : itemId);

    const bool bought = c.shortBy == 0;
    // An exact payment leaves 0, and a refused one leaves the balance at price - 1, untouched.
    EXPECT_EQ(GetStore().GetInt(key), bought ? 0 : price - c.shortBy);
    EXPECT_EQ(IdList::Contains(GetStore().GetString(SavedKeys::UnlockedGear), itemId), bought);
    EXPECT_EQ(chosen->ownedGameobject->ActiveSelf(), bought);
    EXPECT_EQ(Played(SoundCues::ItemPurchase), bought ? 1 : 0);
    EXPECT_EQ(Played(SoundCues::Error), bought ? 0 : 1);
    // Only a shortage of Gutos opens the purchase popup; for Crowns the error sound plays without
    // it.
    EXPECT_EQ(Ui().iapPopup.IsShown(), !bought && !c.crowns);
    if (!bought) {
        // The try-on stays: still on the buy button.
        EXPECT_TRUE(Ui().shopShell.buyButton->Object().ActiveSelf());
        EXPECT_EQ(TheShop().selectedItem.Get(), chosen);
    } else {
        const Ref<Text> counter = c.crowns ? Ui().crownsTMP : Ui().gutosTMP;
        EXPECT_EQ(counter->GetText(), "0"); // rolled down from the price
        EXPECT_EQ(LastEvent("fb_spent_currency")["fb_content_id"], itemId);
        EXPECT_EQ(LastEvent("fb_spent_currency")["currency"], c.crowns ? "Crowns" : "Gutos");
        EXPECT_EQ(LastEvent("fb_spent_currency")["amount"], price);
        // Back from the buy button to the offer list.
        EXPECT_FALSE(Ui().shopShell.buyButton->Object().ActiveSelf());
        EXPECT_TRUE(Ui().shop.scrollViewRectTransform->Object().ActiveSelf());
    }
}

const BuyCase BuyCases[] = {
    {"GutosJustEnough", false, 0},
    {"GutosOneShort", false, 1},
    {"CrownsJustEnough", true, 0},
    {"CrownsOneShort", true, 1},
};

INSTANTIATE_TEST_SUITE_P(Balances, ShopBuying, ::testing::ValuesIn(BuyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each call comes two frames after the one before, while its feedback is still moving the counter.
// Had a restart taken the shifted position as its rest, the counter would end away from where it
// began.
TEST_F(ShopTest, RepeatedShortageTapsRestartTheFeedbackFromTheRest) {
    Launch();
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    // Read before the first call, while the counter is still in its place.
    const glm::vec2 rest = Ui().crownsTMP->GetComponent<RectTransform>()->AnchoredPosition();
    for (int tap = 0; tap < 3; ++tap) {
        Ui().NotEnoughCurrency(ShopItemPriceType::Crowns);
        Frame();
        Frame();
    }
    // Time for the last feedback to finish, so position and colour are compared at rest.
    Seconds(0.5f);
    EXPECT_EQ(Played(SoundCues::Error), 3);
    EXPECT_EQ(Ui().crownsTMP->GetComponent<RectTransform>()->AnchoredPosition(), rest);
    EXPECT_EQ(Ui().crownsTMP->Color(), glm::vec4(1.0f));
    EXPECT_FALSE(Ui().iapPopup.IsShown());
}

TEST_F(ShopTest, WithoutNetworkTheSpinnerTurnsAndThePromptFollowsTwoSecondsLater) {
    // Set before Launch; the window belongs to the fixture, so the new world starts without a
    // network.
    window.SetReachability(NetworkReachability::NotReachable);
    Launch();
    Ui().ShowShop();
    Frame();
    const ShopShellWidgets& shell = Ui().shopShell;
    EXPECT_TRUE(shell.spinnerGameobject->ActiveSelf());
    // With the frame above this makes about 1.92 s, just short of the two second delay; the 0.2 s
    // that follow carry it past.
    Seconds(1.9f);
    EXPECT_FALSE(shell.noInternetPromptRectTransform->Object().ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(shell.noInternetPromptRectTransform->Object().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    EXPECT_FLOAT_EQ(shell.noInternetOkButtonRectTransform->AnchoredPosition().y, -340.0f);
    EXPECT_FALSE(Ui().shop.scrollViewRectTransform->Object().ActiveSelf());
    // No request is attempted while the network is unreachable.
    EXPECT_TRUE(network->Sent().empty());

    // The back key closes the prompt first; the spinner keeps turning.
    Ui().BackKeys().Handle(true);
    ASSERT_TRUE(StepUntil([&] { return Ui().shop.IsInteractable(); }));
    EXPECT_FALSE(shell.noInternetPromptRectTransform->Object().ActiveSelf());
    EXPECT_TRUE(shell.spinnerGameobject->ActiveSelf());
    // One press of the back key closes one layer, so the shop itself is still open.
    EXPECT_TRUE(Ui().shop.IsShown());
}

// The shop is left after 1 s with the prompt still pending. The next 3 s run well past the moment
// it was due, so a prompt that had not been cancelled would show up over the menu.
TEST_F(ShopTest, LeavingWithinTwoSecondsWithoutNetworkCancelsThePrompt) {
    window.SetReachability(NetworkReachability::NotReachable);
    Launch();
    Ui().ShowShop();
    Seconds(1.0f);
    Ui().HideShop();
    Seconds(3.0f);
    EXPECT_FALSE(Ui().shopShell.noInternetPromptRectTransform->Object().ActiveSelf());
    EXPECT_FALSE(Ui().shop.IsShown());
    EXPECT_FALSE(Ui().shopShell.spinnerGameobject->ActiveSelf());
}

TEST_F(ShopTest, LeavingWithThePromptOpenPutsItAwayForTheNextOpening) {
    window.SetReachability(NetworkReachability::NotReachable);
    Launch();
    const ShopShellWidgets& shell = Ui().shopShell;
    Ui().ShowShop();
    // Waits for both, as the prompt is already active while it is still sliding in and the shop
    // takes no taps.
    ASSERT_TRUE(StepUntil([&] {
        return shell.noInternetPromptRectTransform->Object().ActiveSelf() &&
               Ui().shop.IsInteractable();
    }));
    Button* back = Ui().shop.backButtonRectTransform->Object().GetComponentInChildren<Button>();
    ASSERT_NE(back, nullptr);
    Tap(*back);
    // The menu takes input again only when the shop's exit has ended, so the next opening starts
    // from a settled state.
    ASSERT_TRUE(StepUntil([&] { return !Ui().shop.IsShown() && Ui().menu.IsInteractable(); }));

    window.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    AnswerTime("2026-03-10T15:30:00Z");
    Open();
    Seconds(2.5f); // past when a prompt would have followed
    EXPECT_FALSE(shell.noInternetPromptRectTransform->Object().ActiveSelf());
    // Both parts must be back at their starting places, the prompt a full screen height down and
    // its button at 0 instead of the -340 it reaches when open; otherwise the next prompt would
    // start from the wrong place.
    EXPECT_FLOAT_EQ(shell.noInternetPromptRectTransform->AnchoredPosition().y, -Ui().scaledHeight);
    EXPECT_FLOAT_EQ(shell.noInternetOkButtonRectTransform->AnchoredPosition().y, 0.0f);
    EXPECT_TRUE(Ui().shop.scrollViewRectTransform->Object().ActiveSelf());
    EXPECT_EQ(Featured(), "32h 30m");
}

} // namespace
} // namespace pombel
