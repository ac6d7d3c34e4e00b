// What the round's results pay out and save, level by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/common/SavedKeys.h"
#include "game/fighters/Inventory.h"
#include "game/progression/ResourceManager.h"
#include "tests/game/round_ui/ResultsFixture.h"

namespace pombel {
namespace {

using test::Progress;

class PayoutTest : public test::ResultsFixture {
protected:
    // Through every pop-up (OK) to the continue button.
    void ConfirmEverything() {
        while (StepUntil([&] { return PopupWaiting() || ContinueReady(); })) {
            if (ContinueReady()) return;
            Tap(Ok());
        }
        ADD_FAILURE() << "the results never reached the continue button";
    }
    std::string Shown(const Ref<Text>& text) { return text->GetText(); }
};

struct TakingsCase {
    const char* name;
    int gutos;
    int experience; // 75 for second place + gutos / 6 + 5 from the star
};

void PrintTo(const TakingsCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondPlaceTakings : public PayoutTest, public ::testing::WithParamInterface<TakingsCase> {};

TEST_P(SecondPlaceTakings, PayGutosAndExperienceWithoutACrown) {
    Launch();
    const int gutos = Saved(SavedKeys::Gutos);
    const int crowns = Saved(SavedKeys::Crowns);
    EndRound(1, GetParam().gutos, 5);
    ConfirmEverything();
    EXPECT_EQ(Saved(SavedKeys::Gutos) - gutos, GetParam().gutos);
    EXPECT_EQ(Saved(SavedKeys::AccumulatedExperience), GetParam().experience);
    EXPECT_EQ(Saved(SavedKeys::Crowns), crowns);
    EXPECT_EQ(Shown(W().rewardGutosTMP), std::to_string(GetParam().gutos));
    EXPECT_EQ(Shown(W().rewardExperienceTMP), std::to_string(GetParam().experience));
    EXPECT_FALSE(W().rewardCrownsGameobject->ActiveSelf());
    EXPECT_EQ(player->CollectedCount(), 0); // taken as the round's Gutos
}

INSTANTIATE_TEST_SUITE_P(Results, SecondPlaceTakings,
                         ::testing::Values(TakingsCase{"SixtyGutos", 60, 90},
                                           TakingsCase{"SixtyOneGutosRoundDown", 61, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayoutTest, FirstPlaceEarnsOneCrownAndReportsTheWinsIncludingThisOne) {
    GetStore().SetInt(SavedKeys::WinsForest, 1);
    GetStore().SetInt(SavedKeys::WinsDesert, 2);
    GetStore().SetInt(SavedKeys::WinsDungeon, 1);
    Launch();
    const int crowns = Saved(SavedKeys::Crowns);
    EndRound(0, 30);
    EXPECT_EQ(Saved(SavedKeys::WinsForest), 2);
    EXPECT_EQ(LastEvent("fb_won_games")["fb_content_id"], "TotalWins 5");
    EXPECT_EQ(LastEvent("fb_match_placement")["fb_content_id"], "Placement 1");
    ConfirmEverything();
    EXPECT_EQ(Saved(SavedKeys::Crowns), crowns + 1);
    EXPECT_TRUE(W().rewardCrownsGameobject->ActiveSelf());
    EXPECT_EQ(Shown(W().rewardCrownsTMP), "1");
    EXPECT_EQ(Saved(SavedKeys::AccumulatedExperience), 100 + 5);
}

TEST_F(PayoutTest, ALossReportsThePlaceAndNoWin) {
    Launch();
    EndRound(3, 10);
    EXPECT_EQ(LastEvent("fb_match_placement")["fb_content_id"], "Placement 4");
    EXPECT_TRUE(LastEvent("fb_won_games").empty());
}

// Two levels in one round: "Level" and "AccumulatedExperience" are written
// once each, before the first pop-up shows; then one pop-up per level, each
// granting its own reward as it is confirmed (OK for the Gutos, Equip for
// the gear), the battle pass list growing from empty with a leading comma.
TEST_F(PayoutTest, TwoLevelsInOneRoundShowTwoPopupsAfterSavingOnce) {
    Launch({.level = 1, .experience = 0}, {.loadAtOnce = true, .failLoads = true});
    std::vector<std::string> log;
    onStoreWrite = [&](std::string_view key) {
        if (key == SavedKeys::Level || key == SavedKeys::AccumulatedExperience)
            log.emplace_back(key);
    };
    audio->onStart = [&](const NullAudioBackend::Played& p) {
        if (p.clip == "UnlockPopupShow") log.push_back(p.clip);
    };
    const int gutos = Saved(SavedKeys::Gutos);
    EndRound(0, 1800); // 100 + 1800 / 6 = 400: past 180 and 390, short of 620

    ASSERT_TRUE(StepUntil([&] { return PopupWaiting(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"AccumulatedExperience", "Level", "UnlockPopupShow"}));
    EXPECT_EQ(Saved(SavedKeys::AccumulatedExperience), 400);
    EXPECT_EQ(Saved(SavedKeys::Level), 3);
    EXPECT_EQ(Shown(W().unlockTypeTMP), "GUTOS");
    EXPECT_EQ(Shown(W().unlockInfoTMP), "150");
    EXPECT_FALSE(W().equipButtonGameobject->ActiveSelf());
    Tap(Ok());
    EXPECT_EQ(GetStore().GetString(SavedKeys::UnlockedBattlePassItems), ",bp_gutos_150");
    EXPECT_EQ(Saved(SavedKeys::Gutos), gutos + 1800 + 150);
    EXPECT_EQ(LastEvent("fb_mobile_level_achieved")["fb_description"],
              "Achieved battle pass level bp_gutos_150");

    ASSERT_TRUE(StepUntil([&] { return PopupWaiting(); }));
    EXPECT_EQ(Shown(W().unlockTypeTMP), "HEAD");
    EXPECT_EQ(Shown(W().unlockInfoTMP), "COMMON");
    EXPECT_TRUE(W().equipButtonGameobject->ActiveSelf());
    Tap(Equip());
    EXPECT_EQ(GetStore().GetString(SavedKeys::UnlockedBattlePassItems),
              ",bp_gutos_150,bp_head_bandana");
    EXPECT_NE(GetStore().GetString(SavedKeys::UnlockedGear).find("head_bandana"),
              std::string::npos);
    EXPECT_NE(GetStore().GetString(SavedKeys::CurrentGear).find("head_bandana"), std::string::npos);
    EXPECT_EQ(LastEvent("fb_mobile_level_achieved")["fb_content_id"], "bp_head_bandana");

    ASSERT_TRUE(StepUntil([&] { return ContinueReady(); }));
    EXPECT_EQ(Played("UnlockPopupShow"), 2);
    EXPECT_EQ(Played("LevelUp"), 2);
    EXPECT_EQ(log.size(), 4u); // nothing saved again
    EXPECT_EQ(Shown(W().levelTMP), "3");
    EXPECT_EQ(Shown(W().experienceTMP), "400/620");
    EXPECT_NEAR(W().levelSlider->Value(), 10.0f / 230.0f, 1e-4f);
    EXPECT_EQ(Shown(W().battlePassLevelTMP), "4"); // the next reward waits in the box
}

// Reaching the last level: after its pop-up the bar reads "MAX", the battle
// pass box goes, the continue button comes 2 s later, and it takes presses
// although the results' own group never opens again.
TEST_F(PayoutTest, ReachingTheMaximumLevelEndsOnMaxAndContinueStillWorks) {
    Launch({.level = 29, .experience = 15600});
    EndRound(0, 0); // 100 for first place: 60 were missing
    ASSERT_TRUE(StepUntil([&] { return PopupWaiting(); }));
    Tap(Ok());
    ASSERT_TRUE(StepUntil([&] { return Shown(W().experienceTMP) == "MAX"; }));
    EXPECT_EQ(Shown(W().levelTMP), "30");
    EXPECT_FLOAT_EQ(W().levelSlider->Value(), 1.0f);
    EXPECT_FALSE(W().battlePassGameobject->ActiveSelf());
    EXPECT_EQ(W().levelRectTransform->AnchoredPosition(), glm::vec2(0.0f));
    Seconds(1.95f);
    EXPECT_FALSE(Continue().Object().ActiveInHierarchy());
    Seconds(0.1f);
    EXPECT_TRUE(Continue().Object().ActiveInHierarchy());

    ASSERT_TRUE(StepUntil([&] { return ContinueReady(); }));
    EXPECT_FALSE(W().endCanvasGroup->Interactable());
    Tap(Continue());
    EXPECT_EQ(GetWorld().Scenes().ActiveScene()->Name(), "Main (next)");
}

// Already at the last level: no experience, no experience box, no offer,
// and the continue button 2 s after the pay-out.
TEST_F(PayoutTest, StartingAtTheMaximumLevelAddsNoExperienceAndOffersNoVideo) {
    Launch({.level = 30, .experience = 15700});
    ASSERT_EQ(Shown(W().experienceTMP), "MAX");
    EXPECT_FALSE(W().rewardExperienceGameobject->ActiveSelf());
    EXPECT_FALSE(W().battlePassGameobject->ActiveSelf());
    const glm::vec2 experienceBox =
        W().rewardExperienceGameobject->GetComponent<RectTransform>()->AnchoredPosition();
    EXPECT_EQ(W().rewardGutosGameobject->GetComponent<RectTransform>()->AnchoredPosition(),
              experienceBox);
    const int gutos = Saved(SavedKeys::Gutos);
    EndRound(1, 60);
    ASSERT_TRUE(StepUntil([&] { return Saved(SavedKeys::Gutos) != gutos; }));
    const int paidAt = GetWorld().time.frameCount;
    ASSERT_TRUE(StepUntil([&] { return Continue().Object().ActiveInHierarchy(); }));
    EXPECT_NEAR(GetWorld().time.frameCount - paidAt, 120, 1);
    ASSERT_TRUE(StepUntil([&] { return ContinueReady(); }));
    Seconds(3.0f);
    EXPECT_EQ(Saved(SavedKeys::Gutos), gutos + 60);
    EXPECT_EQ(Saved(SavedKeys::AccumulatedExperience), 15700);
    EXPECT_EQ(Saved(SavedKeys::Level), 30);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(W().doubleGutosCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(Played("UnlockPopupShow"), 0);
}

// The real-time waits go on while a video holds the game's time still.
TEST_F(PayoutTest, TheContinueButtonComesOnRealTimeWhileTheGameIsPaused) {
    Launch({.level = 30, .experience = 15700});
    const int gutos = Saved(SavedKeys::Gutos);
    EndRound(1, 60);
    ASSERT_TRUE(StepUntil([&] { return Saved(SavedKeys::Gutos) != gutos; }));
    GetWorld().time.timeScale = 0.0f;
    Seconds(2.05f);
    EXPECT_TRUE(Continue().Object().ActiveInHierarchy());
}

// ---------------------------------------------------------------- one write

struct CommitCase {
    const char* name;
    Progress progress;
    int place;
    std::vector<std::string> keys; // the pay-out's commit
};

void PrintTo(const CommitCase& c, std::ostream* out) {
    *out << c.name;
}

class PayOutCommit : public PayoutTest, public ::testing::WithParamInterface<CommitCase> {};

// The round's Gutos, its crown and the experience with its level are saved
// in one commit, before the counters move, and none of them again: a kill
// leaves the whole pay-out or none of it, and nothing is paid twice.
TEST_P(PayOutCommit, SavesTheWholePayOutInOneWriteBeforeCounting) {
    const CommitCase& c = GetParam();
    Launch(c.progress);
    const std::vector<std::string> payoutKeys{SavedKeys::Gutos, SavedKeys::Crowns,
                                              SavedKeys::AccumulatedExperience, SavedKeys::Level};
    std::vector<std::vector<std::string>> commits;
    std::string countedAtCommit;
    onStoreCommit = [&](const std::vector<std::string>& keys) {
        const auto paid = [&](const std::string& key) {
            return std::find(payoutKeys.begin(), payoutKeys.end(), key) != payoutKeys.end();
        };
        if (std::none_of(keys.begin(), keys.end(), paid)) return;
        commits.push_back(keys);
        countedAtCommit = W().rewardGutosTMP->GetText();
    };
    const int gutos = Saved(SavedKeys::Gutos);
    EndRound(c.place, 60); // no level is reached: no pop-up pays anything
    ConfirmEverything();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], c.keys);
    EXPECT_EQ(countedAtCommit, "0");
    EXPECT_EQ(Saved(SavedKeys::Gutos), gutos + 60);
}

INSTANTIATE_TEST_SUITE_P(Results, PayOutCommit,
                         ::testing::Values(CommitCase{"FirstPlace",
                                                      {.level = 1, .experience = 0},
                                                      0,
                                                      {"Gutos", "Crowns", "AccumulatedExperience",
                                                       "Level"}},
                                           CommitCase{"SecondPlace",
                                                      {.level = 1, .experience = 0},
                                                      1,
                                                      {"Gutos", "AccumulatedExperience", "Level"}},
                                           CommitCase{"FirstPlaceAtTheMaximumLevel",
                                                      {.level = 30, .experience = 15700},
                                                      0,
                                                      {"Gutos", "Crowns"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- unknown gear

struct UnknownGearCase {
    const char* name;
    Progress progress;
    int popups;          // confirmed before the unknown gear's level
    const char* granted; // "UnlockedBattlePassItems" at the end
};

void PrintTo(const UnknownGearCase& c, std::ostream* out) {
    *out << c.name;
}

class UnknownGear : public PayoutTest, public ::testing::WithParamInterface<UnknownGearCase> {
protected:
    // The game's catalogue without one item, made before the round's scene
    // so that the scene's own copy gives way to it.
    void CatalogueWithout(const std::string& itemId) {
        ResourceManager& catalogue =
            GetWorld().CreateObject("ResourceManager").AddComponent<ResourceManager>();
        ASSERT_NE(catalogue.GetItem(itemId), nullptr);
        std::erase_if(catalogue.allItems, [&](const Item& item) { return item.id == itemId; });
    }
};

// Level 3 grants head_bandana, which this catalogue lacks: one error names
// it, its pop-up never opens and nothing is granted for it; the results go
// on to the continue button as they do without a reward.
TEST_P(UnknownGear, IsReportedOnceAndNeverOfferedOrGranted) {
    const UnknownGearCase& c = GetParam();
    LogCapture log;
    CatalogueWithout("head_bandana");
    Launch(c.progress);
    const std::string gear = GetStore().GetString(SavedKeys::UnlockedGear);
    EndRound(0, 1800); // 400 experience: through level 3, short of level 4 at 620
    int confirmed = 0;
    while (StepUntil([&] { return PopupWaiting() || ContinueReady(); }) && !ContinueReady()) {
        Tap(Ok());
        ++confirmed;
    }
    ASSERT_TRUE(ContinueReady());
    EXPECT_EQ(confirmed, c.popups);
    EXPECT_EQ(Played("UnlockPopupShow"), c.popups);
    EXPECT_FALSE(W().unlockGameobject->ActiveSelf());
    EXPECT_EQ(GetStore().GetString(SavedKeys::UnlockedBattlePassItems), c.granted);
    EXPECT_EQ(GetStore().GetString(SavedKeys::UnlockedGear), gear);
    EXPECT_EQ(Saved(SavedKeys::Level), 3);
    size_t reported = 0;
    for (const LogEntry& entry : log.Entries())
        reported += entry.level == LogLevel::Error &&
                    entry.text.find("bp_head_bandana of level 3 is the item head_bandana, which "
                                    "the catalogue does not know") != std::string::npos;
    EXPECT_EQ(reported, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Results, UnknownGear,
    ::testing::Values(
        // Shown in the box from the start.
        UnknownGearCase{"FirstRewardOfTheRound", {.level = 2, .experience = 180}, 0, ""},
        // Prepared after the level 2 pop-up closed.
        UnknownGearCase{"AfterAnotherReward", {.level = 1, .experience = 0}, 1, ",bp_gutos_150"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pombel
