// The battle pass strip on the real menu: which rewards it finds reached
// but never collected, where it opens, its countdown, and that it and the
// round's results read the same reward for every level.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/uirender/UiBridges.h"
#include "game/common/SavedKeys.h"
#include "game/menus/BattlePass.h"
#include "game/menus/BattlePassItem.h"
#include "game/progression/IdList.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/SkinManager.h"
#include "game/round_ui/InGameUIManager.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

// Checks the battle pass against saved games. The scan cases store a level and a list of collected
// ids, launch, and compare the queue, the cells and the lines with what the case expects; the
// store has to be filled before Launch, because the scan belongs to the start-up. The strip tests
// work on the running menu, and one goes on to the round's scene to compare its reward list. The
// countdown tests need no menu, as they pass their own clock time to static functions.
std::vector<std::string> Rewards(World& world) {
    return ResourceManager::Instance(world)->battlePassByLevel;
}

// Rewards are given by their index in the catalogue's list, where index i belongs to level i + 1.
// At level 4 with 1 and 2 collected, indices 0 to 3 are reached, so 0 and 3 are queued and the
// strip opens on 4.
struct ScanCase {
    const char* name;
    int level;
    // Indices of the rewards saved as collected, written with a leading
    // comma as the game writes them; -1 stands for an empty entry.
    std::vector<int> collected;
    // In the order the queue must hold them, since the two lists are compared element by element.
    std::vector<int> queued;
    // One past the last unlocked cell, whether the level or an earlier collection unlocked it:
    // level 2 with index 3 collected gives 4, not 2.
    int opensOn;
};

class BattlePassScan : public test::MenuFixture, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(BattlePassScan, QueuesEveryReachedRewardNeverCollectedAndOpensPastTheLastUnlocked) {
    const ScanCase& c = GetParam();
    // A copy from the constructor's launch, so that the ids stay usable after the Launch below
    // starts the game anew.
    const std::vector<std::string> rewards = Rewards(GetWorld());
    std::string saved;
    for (int index : c.collected)
        saved = IdList::Append(saved, index < 0 ? "" : rewards[static_cast<size_t>(index)]);
    GetStore().SetInt(SavedKeys::Level, c.level);
    // Replaces the list the fixture's constructor stored, in which the first reward already counts
    // as collected; the first-start case needs that reward missing again.
    GetStore().SetString(SavedKeys::UnlockedBattlePassItems, saved);
    Launch();

    std::vector<std::string> expected;
    for (int index : c.queued)
        expected.push_back(rewards[static_cast<size_t>(index)]);
    EXPECT_EQ(std::vector<std::string>(Ui().unlockQueue.begin(), Ui().unlockQueue.end()), expected);
    BattlePass& pass = *BattlePass::Instance(GetWorld());
    // Stops on a mismatch, because the loop below uses reward positions to index the cells.
    ASSERT_EQ(pass.items.size(), rewards.size());
    EXPECT_EQ(pass.IndexOf(*pass.selectedItem), c.opensOn);
    // Reached or collected cells are unlocked, every other one locked.
    for (size_t i = 0; i < rewards.size(); ++i) {
        // Levels count from 1 and cells from 0, so level 2 reaches cells 0 and 1.
        const bool reached = static_cast<int>(i) < c.level;
        EXPECT_EQ(pass.items[i]->IsLocked(), !reached && !IdList::Contains(saved, rewards[i]))
            << "cell " << i;
    }
    for (size_t j = 0; j < pass.lines.size(); ++j) {
        const bool unlocked = static_cast<int>(j) + 1 < c.opensOn;
        EXPECT_EQ(pass.lines[j]->Color(), unlocked ? pass.lineUnlockedColor : pass.lineLockedColor)
            << "line " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattlePassScan,
    ::testing::Values(ScanCase{"FirstStartQueuesTheFirstLevel", 1, {}, {0}, 1},
                      ScanCase{"NoneLeft", 3, {0, 1, 2}, {}, 3},
                      ScanCase{"SeveralMissingFromTheMiddle", 4, {1, 2}, {0, 3}, 4},
                      ScanCase{"LeadingCommaDoublesAndEmptyEntries", 3, {0, 0, -1, 2}, {1}, 3},
                      ScanCase{"CollectedAboveTheLevelMovesTheOpening", 2, {3}, {0, 1}, 4}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

class BattlePassStrip : public test::MenuFixture {};

// With n rewards collected, one past the last unlocked cell would be n, which is no cell, so the
// selection has to stop at n - 1.
TEST_F(BattlePassStrip, AllCollectedOpensOnTheLastCell) {
    const std::vector<std::string> rewards = Rewards(GetWorld());
    std::string saved;
    for (const std::string& id : rewards)
        saved = IdList::Append(saved, id);
    GetStore().SetInt(SavedKeys::Level, static_cast<int>(rewards.size()));
    GetStore().SetString(SavedKeys::UnlockedBattlePassItems, saved);
    Launch();
    BattlePass& pass = *BattlePass::Instance(GetWorld());
    EXPECT_TRUE(Ui().unlockQueue.empty());
    EXPECT_EQ(pass.IndexOf(*pass.selectedItem), static_cast<int>(rewards.size()) - 1);
}

TEST_F(BattlePassStrip, TheStripAndTheResultsGrantTheSameRewardForEveryLevel) {
    BattlePass& pass = *BattlePass::Instance(GetWorld());
    std::vector<std::string> strip;
    // Copied out in strip order before the round's scene loads, so the last comparison needs
    // nothing from the menu's objects.
    for (const Ref<BattlePassItem>& item : pass.items)
        strip.push_back(item->ItemID());
    const ResourceManager& catalogue = *ResourceManager::Instance(GetWorld());
    EXPECT_EQ(static_cast<int>(strip.size()), catalogue.MaxLevel());
    for (const std::string& id : strip)
        EXPECT_NE(catalogue.GetBattlePassItem(id), nullptr) << id;

    GetWorld().Scenes().Load("Main");
    const InGameUIManager* results = GetWorld().FindObjectOfType<InGameUIManager>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->battlePassItemIds, strip);
}

// A tap through the window on a gear reward selects it, slides the strip to
// it and tries it on the podium's fighter; closing the screen takes it off.
TEST_F(BattlePassStrip, ATapOnAGearRewardPreviewsItUntilTheScreenCloses) {
    InstallUiBridges(GetWorld(), false); // window input reaches the interface
    Settle();
    const std::string worn = GetStore().GetString(SavedKeys::CurrentGear);
    Ui().ShowBattlePass();
    ASSERT_TRUE(StepUntil([this] { return Ui().battlePass.IsInteractable(); }));
    BattlePass& pass = *BattlePass::Instance(GetWorld());
    const int bandana = 2; // level 3: bp_head_bandana
    BattlePassItem& cell = *pass.items[bandana];
    // Measured only once the screen takes input, so the tap goes where the cell stands after the
    // opening.
    const glm::vec2 at = cell.GetComponent<RectTransform>()->ScreenRect().Centre();
    window.PressPointer(Input::MousePointerId, at);
    Step();
    window.ReleasePointer(Input::MousePointerId, at);
    StepSeconds(0.5f);

    EXPECT_EQ(pass.selectedItem.Get(), &cell);
    EXPECT_FLOAT_EQ(pass.content->AnchoredPosition().x, pass.ContentX(bandana));
    const SkinManager& wardrobe = *SkinManager::Instance(GetWorld());
    // The fighter wears the reward's id without its bp_ prefix.
    EXPECT_EQ(wardrobe.TriedOn(), "head_bandana");
    // Trying on must not touch the saved choice; only the podium changes.
    EXPECT_EQ(GetStore().GetString(SavedKeys::CurrentGear), worn);
    Ui().HideBattlePass();
    // Checked without stepping a frame: the preview goes as the closing begins, not when it ends.
    EXPECT_EQ(wardrobe.TriedOn(), "");
}

struct CountdownCase {
    const char* name;
    // Negative once the end date has passed.
    double daysBefore;
    const char* shown;
};

class SeasonCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(SeasonCountdown, RoundsTheDaysLeftUp) {
    const CountdownCase& c = GetParam();
    std::tm end{};
    end.tm_year = 2027 - 1900;
    end.tm_mon = 0;
    end.tm_mday = 31;
    // Leaves it to mktime to work out whether daylight saving time applies on that date.
    end.tm_isdst = -1;
    // Subtracts plain seconds from local midnight, so 3.5 days are 302400 s whatever clock changes
    // lie between.
    const std::time_t now = std::mktime(&end) - static_cast<std::time_t>(c.daysBefore * 86400.0);
    const std::optional<double> days = BattlePass::DaysUntil("2027-01-31", now);
    ASSERT_TRUE(days.has_value());
    EXPECT_EQ(BattlePass::DaysLeftText(*days), c.shown);
}

// Rounding is towards the larger number: 3.5 gives 4 and 120.25 gives 121. The number is padded to
// two digits, with the minus sign coming before them.
INSTANTIATE_TEST_SUITE_P(Cases, SeasonCountdown,
                         ::testing::Values(CountdownCase{"ThreeAndAHalfDays", 3.5,
                                                         "Ends in 04 Days"},
                                           CountdownCase{"HalfADay", 0.5, "Ends in 01 Days"},
                                           CountdownCase{"ManyDays", 120.25, "Ends in 121 Days"},
                                           CountdownCase{"FiveDaysPast", -5.0, "Ends in -05 Days"}),
                         [](const auto& info) { return info.param.name; });

// The whole text has to be a date: a valid one followed by a single x is refused just like a month
// 13 or another order of the parts.
TEST(SeasonEnd, ADateThatDoesNotReadGivesNoCountdown) {
    for (const char* bad : {"", "2027-13-01", "31.01.2027", "2027-01-31x", "soon"})
        EXPECT_FALSE(BattlePass::DaysUntil(bad, 0).has_value()) << bad;
}

} // namespace
} // namespace pombel
