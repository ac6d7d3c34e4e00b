// The menu's unlock popup: rewards reached but never collected open one
// after another, closing one collects it once, and a game killed between
// two popups shows the rest at its next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"
#include "game/outreach/NameSelection.h"
#include "game/progression/IdList.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SkinManager.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

// Level 3: bp_welcome_gutos (Gutos), bp_gutos_150 (Gutos), bp_head_bandana
// (gear) are reached.
class UnlockPopup : public test::MenuFixture {
protected:
    // The keys are written before Launch because the menu decides at its start which rewards to
    // queue: those the level has reached, less those named in `collected`. At level 3,
    // ",bp_welcome_gutos,bp_gutos_150" leaves only bp_head_bandana, while the empty default leaves
    // all three.
    void LaunchAt(int level, const std::string& collected = "") {
        GetStore().SetInt(SavedKeys::Level, level);
        GetStore().SetString(SavedKeys::UnlockedBattlePassItems, collected);
        Launch();
    }
    // Waits for interactable rather than shown, since the popup also counts as shown while it is
    // fading out. The result is false when the wait gives up, so callers wrap it in ASSERT_TRUE.
    bool WaitOpen() {
        return StepUntil([this] { return Ui().unlockPopup.IsInteractable(); });
    }
    bool WaitHidden() {
        return StepUntil([this] { return !Ui().unlockPopup.IsShown(); });
    }
    // The popup's content exposes the buttons by their rects, so the Button is looked up on the
    // rect's object or below it. The result is dereferenced unchecked: a rect without a Button
    // under it would crash the test.
    static Button& ButtonOf(const Ref<RectTransform>& rect) {
        return *rect->Object().GetComponentInChildren<Button>();
    }
    // Fires the click event directly, without pointer input, so the handler has run when this
    // returns and the store can be checked without a step. It also means a test can press while
    // the popup is closing.
    void PressOk() {
        ButtonOf(Ui().unlockContent.unlockPopupOkButtonRectTransform).OnClick().Invoke();
    }
    void PressEquip() {
        ButtonOf(Ui().unlockContent.unlockPopupEquipButtonRectTransform).OnClick().Invoke();
    }
    // Empty when no reward is current, so a comparison with an expected id fails instead of
    // dereferencing null.
    std::string Shown() { return Ui().currentSO ? Ui().currentSO->id : ""; }
    // Each collected id is stored with a comma in front of it, which is why the expected lists
    // begin with one.
    std::string Collected() { return GetStore().GetString(SavedKeys::UnlockedBattlePassItems); }
};

TEST_F(UnlockPopup, QueuedRewardsOpenInOrderEachAfterTheLastHasFaded) {
    LaunchAt(3);
    std::vector<std::string> order;
    for (int popup = 0; popup < 3; ++popup) {
        ASSERT_TRUE(WaitOpen()) << popup;
        order.push_back(Shown());
        PressOk();
        Step();
        // Closing: still shown (the next one waits) until the fade is over.
        EXPECT_TRUE(Ui().unlockPopup.IsShown());
        // The fade has to outlast this second. The reward's id must stay current as well, or the
        // popup would change its content while still visible.
        StepSeconds(1.0f);
        EXPECT_TRUE(Ui().unlockPopup.IsShown()) << "hidden before its fade ended";
        EXPECT_EQ(Shown(), order.back());
        ASSERT_TRUE(WaitHidden());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"bp_welcome_gutos", "bp_gutos_150", "bp_head_bandana"}));
    EXPECT_EQ(Collected(), ",bp_welcome_gutos,bp_gutos_150,bp_head_bandana");
    // Leaves time for a fourth popup or a repeat to open, which an emptied queue must not cause.
    StepSeconds(1.0f);
    EXPECT_FALSE(Ui().unlockPopup.IsShown());
}

TEST_F(UnlockPopup, WaitsForTheFirstStartNamePanelToBeAnswered) {
    // Without this key the menu treats the player as not yet named and opens the name panel, which
    // the other tests here don't meet.
    GetStore().DeleteKey(SavedKeys::PlayerNameChosen);
    LaunchAt(1);
    ASSERT_TRUE(StepUntil([this] { return Ui().nameSelection.IsShown(); }));
    // A popup opened by a timer alone would appear within these three seconds; only the answer to
    // the panel may release it.
    StepSeconds(3.0f);
    EXPECT_FALSE(Ui().unlockPopup.IsShown()) << "two overlays at once";
    ASSERT_NE(NameSelection::Instance(GetWorld()), nullptr);
    NameSelection::Instance(GetWorld())->SetName();
    ASSERT_TRUE(WaitOpen());
    EXPECT_FALSE(Ui().nameSelection.IsShown());
    EXPECT_EQ(Shown(), "bp_welcome_gutos");
}

TEST_F(UnlockPopup, AGutosRewardCountsTheLabelUpAndSavesTheNewBalanceAtOnce) {
    GetStore().SetInt(SavedKeys::Gutos, 1000);
    LaunchAt(1);
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(Ui().unlockContent.unlockPopupTypeTMP->GetText(), "GUTOS");
    EXPECT_EQ(Ui().unlockContent.unlockPopupInfoTMP->GetText(), "100");
    EXPECT_FALSE(Ui().unlockContent.unlockPopupEquipButtonGameobject->ActiveSelf());
    PressOk();
    // Read with no step after the press: 1000 + 100 is in the store before the label has moved, so
    // a game closed during the count-up loses nothing.
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 1100);
    EXPECT_EQ(Collected(), ",bp_welcome_gutos");
    EXPECT_EQ(LastEvent("fb_mobile_level_achieved")["fb_content_id"], "bp_welcome_gutos");
    EXPECT_EQ(Ui().gutosTMP->GetText(), "1000");
    // The label is only a display that runs after the saved value; 0.6 s is enough for it to get
    // from 1000 to 1100.
    StepSeconds(0.6f);
    EXPECT_EQ(Ui().gutosTMP->GetText(), "1100");
    // Neither a second press nor the back key collects it again.
    PressOk();
    BackKey();
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 1100);
    EXPECT_EQ(Collected(), ",bp_welcome_gutos");
}

TEST_F(UnlockPopup, GearThroughEquipIsOwnedAndWornThroughOkOnlyOwned) {
    for (bool equip : {false, true}) {
        SCOPED_TRACE(equip ? "equip" : "ok");
        // Both lists are put back on each pass, because the pass before has already added
        // head_bandana to the owned gear and both passes share one store.
        GetStore().SetString(SavedKeys::UnlockedGear,
                             "weapon_default,head_default,chest_default,legs_default,feet_default");
        GetStore().SetString(SavedKeys::CurrentGear,
                             "weapon_default,head_default,chest_default,legs_default,feet_default");
        LaunchAt(3, ",bp_welcome_gutos,bp_gutos_150");
        ASSERT_TRUE(WaitOpen());
        EXPECT_EQ(Ui().unlockContent.unlockPopupTypeTMP->GetText(), "HEAD");
        EXPECT_EQ(Ui().unlockContent.unlockPopupInfoTMP->GetText(), "COMMON");
        EXPECT_TRUE(Ui().unlockContent.unlockPopupEquipButtonGameobject->ActiveSelf());
        if (equip)
            PressEquip();
        else
            PressOk();
        EXPECT_TRUE(SkinManager::Instance(GetWorld())->IsItemUnlocked("head_bandana"));
        EXPECT_TRUE(
            IdList::Contains(GetStore().GetString(SavedKeys::UnlockedGear), "head_bandana"));
        // A slot holds one item, so equipping must also remove the old one: after Equip the list
        // has head_bandana and no head_default, after OK the reverse.
        const std::string worn = GetStore().GetString(SavedKeys::CurrentGear);
        EXPECT_EQ(IdList::Contains(worn, "head_bandana"), equip) << worn;
        EXPECT_EQ(IdList::Contains(worn, "head_default"), !equip) << worn;
    }
}

TEST_F(UnlockPopup, AGameKilledBetweenPopupsShowsTheRestOnceAtTheNextStart) {
    // The saved game in a real store file; a fresh world on it is a new start.
    const std::filesystem::path file = folder.Path() / "store.db";
    // Tears down the world first and then its store, so nothing held in memory reaches the next
    // start; whatever that start knows must have come from the file.
    auto reopen = [&] {
        world.reset();
        store.reset();
        auto sqlite = std::make_unique<SqliteStore>();
        ASSERT_EQ(sqlite->Open(file), SqliteStore::OpenResult::Opened);
        store = std::move(sqlite);
    };
    reopen();
    Launch(); // seeds the new file
    // Set after the seeding launch so that the seed can't replace them. With a balance of 0, later
    // balances are simply the sum of the rewards paid.
    GetStore().SetInt(SavedKeys::PlayerNameChosen, 1);
    GetStore().SetInt(SavedKeys::Level, 3);
    GetStore().SetInt(SavedKeys::Gutos, 0);
    Launch();
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(Shown(), "bp_welcome_gutos");
    PressOk();
    ASSERT_TRUE(WaitHidden());
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(Shown(), "bp_gutos_150");

    reopen(); // killed with the second popup open
    Launch();
    // Compared right after the launch, before a popup opens and takes an entry off the queue. The
    // reward that was open but not closed is queued again, ahead of the one never shown.
    EXPECT_EQ(std::vector<std::string>(Ui().unlockQueue.begin(), Ui().unlockQueue.end()),
              (std::vector<std::string>{"bp_gutos_150", "bp_head_bandana"}));
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 100);
    ASSERT_TRUE(WaitOpen());
    PressOk();
    ASSERT_TRUE(WaitHidden());
    ASSERT_TRUE(WaitOpen());
    PressOk();
    ASSERT_TRUE(WaitHidden());

    reopen();
    Launch();
    EXPECT_TRUE(Ui().unlockQueue.empty());
    // 100 + 150: each reward was paid once over three starts, though the second one was shown
    // twice.
    EXPECT_EQ(GetStore().GetInt(SavedKeys::Gutos), 250);
    EXPECT_EQ(GetStore().GetString(SavedKeys::UnlockedBattlePassItems),
              ",bp_welcome_gutos,bp_gutos_150,bp_head_bandana");
    EXPECT_TRUE(IdList::Contains(GetStore().GetString(SavedKeys::UnlockedGear), "head_bandana"));
}

TEST_F(UnlockPopup, AQueuedIdWithoutARecordIsSkippedAndTheNextOneShows) {
    // Level 1 reaches only bp_welcome_gutos, which is already collected, so the queue starts empty
    // and holds just what the test adds.
    LaunchAt(1, ",bp_welcome_gutos");
    Settle();
    LogCapture log;
    Ui().AddUnlockToQueue("no_such_reward");
    Ui().AddUnlockToQueue("bp_gutos_150");
    ASSERT_TRUE(WaitOpen());
    EXPECT_EQ(Shown(), "bp_gutos_150");
    PressOk();
    // The skipped id must not be written to the collected list either; only closing a popup does
    // that.
    EXPECT_EQ(Collected(), ",bp_welcome_gutos,bp_gutos_150");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"no_such_reward\""));
}

} // namespace
} // namespace pombel
