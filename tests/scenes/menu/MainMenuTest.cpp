// The main menu as the menu scene builds it: the level bar, the entrance,
// the rating prompt, the back key and the screens' hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/outreach/NameSelection.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

// Drives the menu through its public calls and scripted key presses, then steps frames and checks
// positions, input switches, saved counters and reported events. The fixture has already launched
// once when a test begins, so tests that depend on particular saved values write them and launch
// again. Two states are kept apart throughout: a screen can be shown while it takes no input, as
// during its opening and closing. Tests that need a resting menu call Settle before they act.
class MainMenuTest : public test::MenuFixture {};

// The text shows the total experience, but the fill covers only the current level's span. For 285
// at level 2 that is (285 - 180) / (390 - 180) = 105 / 210 = 0.5, while the text reads 285/390.
struct LevelBarCase {
    const char* name;
    int level;
    int experience;
    std::string levelText;
    std::string experienceText;
    float fill;
};

// GoogleTest finds this overload by the argument's type and prints the case's name with a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const LevelBarCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelBar : public test::MenuFixture, public ::testing::WithParamInterface<LevelBarCase> {};

// The shipped table: level 1 from 0, level 2 from 180, level 3 from 390, 30 levels.
TEST_P(LevelBar, ShowsTheLevelTheExperienceAndTheFill) {
    const LevelBarCase& c = GetParam();
    GetStore().SetInt("Level", c.level);
    GetStore().SetInt("AccumulatedExperience", c.experience);
    Launch();
    UIManager& ui = Ui();
    // Read with no frame stepped since Launch, so the bar has to be right from the start and not
    // fill up later.
    EXPECT_EQ(ui.menu.levelTMP->GetText(), c.levelText);
    EXPECT_EQ(ui.menu.experienceTMP->GetText(), c.experienceText);
    EXPECT_FLOAT_EQ(ui.menu.levelSlider->Value(), c.fill);
}

// The top level has no next threshold, so its experience of 5 must not matter: the text is MAX and
// the bar full.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelBar,
    ::testing::Values(LevelBarCase{"FirstLevelEmpty", 1, 0, "1", "0/180", 0.0f},
                      LevelBarCase{"HalfWayThroughLevelTwo", 2, 285, "2", "285/390", 0.5f},
                      LevelBarCase{"TopLevelIsMaxAndFull", 30, 5, "30", "MAX", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, BackKeyDuringTheEntranceDoesNothingAndAfterwardsQuits) {
    UIManager& ui = Ui();
    StepSeconds(0.3f);
    EXPECT_FALSE(ui.menu.IsInteractable());
    BackKey();
    StepSeconds(0.3f);
    EXPECT_FALSE(GetWorld().QuitRequested());
    ASSERT_TRUE(StepUntil([&] { return ui.menu.IsInteractable(); }));
    // Input comes on as the entrance's level bar lands: 0.3 s late, 0.6 s long.
    EXPECT_GE(GetWorld().time.time, 0.9);
    // The press made during the entrance must not have been kept and acted on once input came on.
    EXPECT_FALSE(GetWorld().QuitRequested());
    BackKey();
    EXPECT_TRUE(GetWorld().QuitRequested());
}

TEST_F(MainMenuTest, FadesInFromBlackAndPutsEveryOtherScreenAway) {
    UIManager& ui = Ui();
    ASSERT_TRUE(ui.menu.blackImage);
    EXPECT_TRUE(ui.menu.blackImage->Object().ActiveSelf());
    StepSeconds(1.0f);
    EXPECT_FALSE(ui.menu.blackImage->Object().ActiveSelf());
    const std::vector<const ScreenWidgets*> screens{&ui.loading,  &ui.levels, &ui.battlePass,
                                                    &ui.wardrobe, &ui.shop,   &ui.settings};
    for (const ScreenWidgets* screen : screens) {
        EXPECT_FALSE(screen->IsShown());
        EXPECT_FALSE(screen->IsInteractable());
    }
    const std::vector<const OverlayWidgets*> overlays{&ui.internet, &ui.feedback, &ui.unlockPopup,
                                                      &ui.iapPopup};
    // Only visibility is checked for the overlays, while the screens above must also have their
    // input off.
    for (const OverlayWidgets* overlay : overlays)
        EXPECT_FALSE(overlay->IsShown());
    EXPECT_EQ(ui.levels.backButtonRectTransform->AnchoredPosition().x, 1080.0f);
    EXPECT_EQ(ui.levels.backgroundRectTransform->AnchoredPosition().y, -1920.0f);
}

TEST_F(MainMenuTest, WardrobeHandsBackEveryMainButtonAtRestWithInputOnlyOnceTheLevelBarLands) {
    Settle();
    UIManager& ui = Ui();
    ui.ShowWardrobe();
    EXPECT_FALSE(ui.menu.IsInteractable());
    ASSERT_TRUE(StepUntil([&] { return ui.wardrobe.IsInteractable(); }));
    EXPECT_FALSE(ui.menu.IsShown());
    // A small tolerance, as the position is the result of a movement computed in floats.
    EXPECT_NEAR(ui.wardrobe.scrollViewRectTransform->AnchoredPosition().y, -10.0f, 1e-4f);

    ui.HideWardrobe();
    EXPECT_FALSE(ui.wardrobe.IsInteractable());
    // Turns false if input is on while the level bar is still away from 0. StepUntil tests its
    // condition before each frame and stops at the first one with input, so this judges the very
    // frame in which input came on.
    bool landedFirst = true;
    ASSERT_TRUE(StepUntil([&] {
        if (ui.menu.IsInteractable() && ui.menu.levelBarRectTransform->AnchoredPosition().x != 0.0f)
            landedFirst = false;
        return ui.menu.IsInteractable();
    }));
    EXPECT_TRUE(landedFirst);
    EXPECT_FALSE(ui.wardrobe.IsShown());
    // Time for buttons that may still be moving after the level bar has landed; the positions
    // below are compared exactly.
    StepSeconds(1.0f);
    for (const Ref<RectTransform>& button : ui.menu.buttonRectTransforms)
        EXPECT_EQ(button->AnchoredPosition().y, 0.0f) << button->Object().Name();
    EXPECT_EQ(ui.menu.settingsButtonRectTransform->AnchoredPosition().x, -36.0f);
    EXPECT_TRUE(ui.menu.IsInteractable());
}

struct OpeningCase {
    const char* name;
    // A pointer to member, so one test body can open different screens; it is called on the
    // manager of the current launch.
    void (UIManager::*open)();
    const char* key;
    const char* event;
    // The event's own word for the counter, which differs from the saved key: SettingsButtonClicks
    // is reported as SettingsClicks. The test adds a space and the count.
    std::string content;
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenOpening : public test::MenuFixture,
                      public ::testing::WithParamInterface<OpeningCase> {};

// The counter is raised and saved before its event reports it.
TEST_P(ScreenOpening, CountsTheOpeningAndReportsIt) {
    const OpeningCase& c = GetParam();
    Settle();
    (Ui().*c.open)();
    EXPECT_EQ(GetStore().GetInt(c.key), 1);
    // The number is the count after raising, so the first opening reports 1 and not 0.
    EXPECT_EQ(LastEvent(c.event)["fb_content_id"], c.content + " 1");
    (Ui().*c.open)();
    // The screen was not closed in between: each call counts, even with the screen already open.
    EXPECT_EQ(GetStore().GetInt(c.key), 2);
    EXPECT_EQ(LastEvent(c.event)["fb_content_id"], c.content + " 2");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenOpening,
    ::testing::Values(OpeningCase{"Settings", &UIManager::ShowSettings, "SettingsButtonClicks",
                                  "fb_open_settings", "SettingsClicks"},
                      OpeningCase{"BattlePass", &UIManager::ShowBattlePass,
                                  "BattlePassButtonClicks", "fb_open_battle_pass",
                                  "BattlePassClicks"},
                      OpeningCase{"Shop", &UIManager::ShowShop, "ShopButtonClicks", "fb_open_shop",
                                  "ShopClicks"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PromptCase {
    const char* name;
    int gamesCount;
    bool rated;
    bool shown;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class RatingPrompt : public test::MenuFixture, public ::testing::WithParamInterface<PromptCase> {};

// Every fourth game until the player rated once.
TEST_P(RatingPrompt, StaysOnlyWhenItIsDue) {
    const PromptCase& c = GetParam();
    GetStore().SetInt("GamesCount", c.gamesCount);
    // Without a rating the key is left unwritten, as for a player who never rated.
    if (c.rated) GetStore().SetInt("ReviewRating", 3);
    Launch();
    Step();
    Step();
    EXPECT_EQ(Ui().review.IsShown(), c.shown);
    const auto names = EventNames();
    // Showing the prompt must be reported exactly once, and a prompt that is not due must leave no
    // event.
    EXPECT_EQ(std::count(names.begin(), names.end(), "fb_rate_shown"), c.shown ? 1 : 0);
}

// 0 is a multiple of four too, yet no game has been played, so nothing is due. 8 would be due by
// its count, which leaves the rating as the only reason for staying away.
INSTANTIATE_TEST_SUITE_P(GamesCounts, RatingPrompt,
                         ::testing::Values(PromptCase{"NoGameYet", 0, false, false},
                                           PromptCase{"FourthGame", 4, false, true},
                                           PromptCase{"FifthGame", 5, false, false},
                                           PromptCase{"EighthGameButRated", 8, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, RatingPromptClosesFirstThenTheMenuQuits) {
    GetStore().SetInt("GamesCount", 4);
    Launch();
    Settle();
    UIManager& ui = Ui();
    ASSERT_TRUE(ui.review.IsShown());
    EXPECT_TRUE(ui.review.IsInteractable());
    // The menu keeps its input under the prompt, so it is the order of the back key's rows that
    // protects it from quitting, not its own switch.
    EXPECT_TRUE(ui.menu.IsInteractable());
    BackKey();
    EXPECT_FALSE(ui.review.IsInteractable());
    EXPECT_FALSE(GetWorld().QuitRequested());
    // While it closes, the key still belongs to it.
    BackKey();
    EXPECT_FALSE(GetWorld().QuitRequested());
    ASSERT_TRUE(StepUntil([&] { return !ui.review.IsShown(); }));
    EXPECT_TRUE(ui.menu.IsInteractable());
    BackKey();
    EXPECT_TRUE(GetWorld().QuitRequested());
}

// The overlay pattern as the feedback form tells it: the panel lands at 0,
// then the buttons slide out to -400, and only then is there input.
TEST_F(MainMenuTest, TheFeedbackFormOpensWithItsButtonsAtMinusFourHundred) {
    Launch();
    Settle();
    UIManager& ui = Ui();
    ui.ShowFeedback();
    ASSERT_TRUE(ui.feedback.IsShown());
    ASSERT_TRUE(StepUntil([&] { return ui.feedback.IsInteractable(); }, 3.0f));
    EXPECT_FLOAT_EQ(ui.feedback.panelRectTransform->AnchoredPosition().y, 0.0f);
    // Fixes the number of buttons first, as the loops over them would pass on an empty list.
    ASSERT_EQ(ui.feedback.buttonRectTransforms.size(), 2u);
    for (const Ref<RectTransform>& button : ui.feedback.buttonRectTransforms)
        EXPECT_FLOAT_EQ(button->AnchoredPosition().y, -400.0f);
    EXPECT_FLOAT_EQ(ui.feedback.backgroundImage->Alpha(), 0.6f);
    ui.HideFeedback();
    EXPECT_FALSE(ui.feedback.IsInteractable());
    // Input goes at once, but the form stays shown until its closing has run.
    ASSERT_TRUE(StepUntil([&] { return !ui.feedback.IsShown(); }, 3.0f));
    // The buttons must be back at 0, where the next opening starts to slide them out.
    for (const Ref<RectTransform>& button : ui.feedback.buttonRectTransforms)
        EXPECT_FLOAT_EQ(button->AnchoredPosition().y, 0.0f);
}

// A fresh install opens on the name panel; the name typed there is the
// menu's from then on, and the panel never comes back.
TEST_F(MainMenuTest, AFreshInstallAsksForTheNameOnceOverTheMenu) {
    // Undoes what the fixture's constructor stored for a named player; the Launch after it is the
    // one that counts as the first start.
    GetStore().DeleteKey("PlayerNameChosen");
    Launch();
    Settle();
    UIManager& ui = Ui();
    ASSERT_TRUE(ui.nameSelection.IsShown());
    EXPECT_TRUE(ui.nameSelection.IsInteractable());
    NameSelection* names = NameSelection::Instance(GetWorld());
    ASSERT_NE(names, nullptr);
    names->nameInput->SetText("Zoe");
    // Takes the name from the input field, so the text has to be set before this call.
    names->SetName();
    EXPECT_FALSE(ui.nameSelection.IsInteractable()); // its closing began
    ASSERT_TRUE(StepUntil([&] { return !ui.nameSelection.IsShown(); }));
    EXPECT_EQ(names->nameLabel->GetText(), "Zoe");
    EXPECT_EQ(GetStore().GetString("PlayerName"), "Zoe");

    // Starts the game anew on the same save. The references taken above belong to the earlier
    // launch, so the manager and the name panel are looked up again below.
    Launch();
    Settle();
    EXPECT_FALSE(Ui().nameSelection.IsShown());
    // With a name chosen, the component is not merely hidden: no instance exists, so callers have
    // to expect null.
    EXPECT_EQ(NameSelection::Instance(GetWorld()), nullptr);
}

} // namespace
} // namespace pombel
