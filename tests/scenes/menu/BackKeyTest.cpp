// The back key's fixed priority table, row by row: with a screen and every
// screen of lower priority shown and taking input, one press acts on that
// screen alone. Later screens add their rows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetGroup.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

struct Handles {
    Ref<SceneObject> object;
    Ref<WidgetGroup> group;
};

Handles Of(const ScreenWidgets& s) {
    return {s.canvasGameobject, s.canvasGroup};
}

Handles Of(const OverlayWidgets& o) {
    return {o.canvasGameobject, o.canvasGroup};
}

// A part inside the shop: its own object, the shop's one input switch.
Handles Of(const ScreenWidgets& shop, const Ref<RectTransform>& part) {
    return {part ? Ref<SceneObject>(part->Object()) : Ref<SceneObject>(), shop.canvasGroup};
}

// The table's rows, highest priority first, with their screens' handles.
std::vector<std::pair<std::string, Handles>> Rows(UIManager& ui) {
    return {{"name panel", Of(ui.nameSelection)},
            {"rating prompt", Of(ui.review)},
            {"unlock popup", Of(ui.unlockPopup)},
            {"internet prompt", Of(ui.internet)},
            {"loading screen", Of(ui.loading)},
            {"arena chooser", Of(ui.levels)},
            {"battle pass", Of(ui.battlePass)},
            {"wardrobe", Of(ui.wardrobe)},
            {"feedback form", Of(ui.feedback)},
            {"settings", Of(ui.settings)},
            {"shop's internet prompt", Of(ui.shop, ui.shopShell.noInternetPromptRectTransform)},
            {"shop's buy button", Of(ui.shop, ui.shopShell.buyButton)},
            {"shop", Of(ui.shop)},
            {"main menu", Of(ui.menu)}};
}

class BackKeyRowTest : public test::MenuFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(BackKeyRowTest, ActsOnItsScreenAloneAndOnlyWhenItTakesInput) {
    const size_t row = GetParam();
    // The name panel and the rating prompt only when asked for.
    if (row == 0) GetStore().DeleteKey("PlayerNameChosen");
    GetStore().SetInt("GamesCount", row <= 1 ? 4 : 0);
    Launch();
    Settle();
    UIManager& ui = Ui();
    const auto rows = Rows(ui);
    ASSERT_EQ(rows.size(), ui.BackKeys().rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(ui.BackKeys().rows[i].screen, rows[i].first);
    for (size_t i = row; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i].second.object) << rows[i].first;
        rows[i].second.object->SetActive(true);
        rows[i].second.group->SetInteractable(true);
    }
    // The shop's parts share the shop's switch: rows below on the same
    // switch go without input with it.
    const Ref<WidgetGroup> own = rows[row].second.group;
    own->SetInteractable(false);
    auto apart = [&](size_t i) { return rows[i].second.group != own; };

    // Its screen takes no input: the key does nothing at all.
    BackKey();
    EXPECT_FALSE(GetWorld().QuitRequested());
    for (size_t i = row + 1; i < rows.size(); ++i)
        if (apart(i)) {
            EXPECT_TRUE(rows[i].second.group->Interactable()) << rows[i].first;
        }

    rows[row].second.group->SetInteractable(true);
    BackKey();
    const bool quits = rows[row].first == "main menu";
    EXPECT_EQ(GetWorld().QuitRequested(), quits);
    if (!quits) {
        EXPECT_FALSE(rows[row].second.group->Interactable()) << "its closing began";
    }
    for (size_t i = row + 1; i < rows.size(); ++i)
        if (apart(i)) {
            EXPECT_TRUE(rows[i].second.group->Interactable()) << rows[i].first << " was left alone";
        }
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
    static const std::vector<std::string> names{
        "NamePanel",          "RatingPrompt",  "UnlockPopup", "InternetPrompt", "LoadingScreen",
        "ArenaChooser",       "BattlePass",    "Wardrobe",    "FeedbackForm",   "Settings",
        "ShopInternetPrompt", "ShopBuyButton", "Shop",        "MainMenu"};
    return names.at(info.param);
}

INSTANTIATE_TEST_SUITE_P(Priorities, BackKeyRowTest, ::testing::Range<size_t>(0, 14), RowName);

} // namespace
} // namespace pombel
