// An arena's panel in the chooser: open, locked, and the next one to earn
// with its achievement's progress.
#include "game/menus/LevelPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "game/menus/LevelsView.h"
#include "game/progression/Achievement.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// Every record asks for 5 wins, so the panel's fill moves in fifths: 3 wins give 0.6 and 2 give
// 0.4. `after` is the achievement that must be complete first, null at the start of the chain.
std::shared_ptr<const Achievement> Record(const char* id, const char* description, const char* key,
                                          std::shared_ptr<const Achievement> after) {
    auto a = std::make_shared<Achievement>();
    a->id = id;
    a->description = description;
    a->requiredCount = 5;
    a->prefsFieldName = key;
    a->requiredAchievement = std::move(after);
    return a;
}

// A two-step chain: Forest wins open the second step, Desert wins complete it.
std::shared_ptr<const Achievement> ForestWins() {
    // Made once and shared, so the prerequisite held by DesertWins is the same object that this
    // function returns.
    static const auto made = Record("forest", "Win {0} of {1} rounds", "WinsForest", nullptr);
    return made;
}

std::shared_ptr<const Achievement> DesertWins() {
    static const auto made =
        Record("desert", "Win {0} of {1} in Desert", "WinsDesert", ForestWins());
    return made;
}

// One saved state and the panel expected from it. `text` and `fill` are compared only when
// `progress` is true, so the other cases leave them empty.
struct PanelCase {
    const char* name;
    // A function and not a record, so the record is made when the test body builds the panel; null
    // gives a panel without an achievement.
    std::shared_ptr<const Achievement> (*achievement)();
    int forestWins;
    int desertWins;
    bool open;
    bool progress;
    std::string text;
    float fill;
};

// googletest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelPanelState : public ::testing::TestWithParam<PanelCase> {};

// Completeness alone does not open a panel: with 4 forest wins and 9 desert wins the desert panel
// stays locked although 9 exceeds 5, because its prerequisite is still one win short. It shows no
// progress either, since it is not yet the next to earn.
TEST_P(LevelPanelState, ShowsWhatItsAchievementAllows) {
    const PanelCase& c = GetParam();
    test::UiWorld ui;
    KeyValueStore& store = Store(ui.world);
    // Equal to the panel's levelName below, so whether the marker shows depends on the lock alone.
    store.SetString("SelectedLevel", "Desert (Menu)");
    // Both counts are saved before the panel is built, because nothing later in the test asks it
    // to refresh.
    store.SetInt("WinsForest", c.forestWins);
    store.SetInt("WinsDesert", c.desertWins);
    const MenuLook look{.font = test::TestFont()};
    Ref<LevelPanel> panel;
    {
        World::BuildScope build(ui.world);
        // One definition goes in, so the front of the returned list is the panel under test.
        panel = LevelsView::Build(ui.root, look, {},
                                  {{.title = "Desert",
                                    .levelName = "Desert (Menu)",
                                    .playLevelName = "Desert",
                                    .achievement = c.achievement ? c.achievement() : nullptr}})
                    .front();
    }
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->levelButton->IsInteractable(), c.open);
    EXPECT_EQ(panel->lockGameobject->ActiveSelf(), !c.open);
    EXPECT_EQ(panel->progressGameobject->ActiveSelf(), c.progress);
    // Open, the saved choice shows its marker; locked, never.
    EXPECT_EQ(panel->selectionGameobject->ActiveSelf(), c.open);
    // Compares which material is set, not its look: an open panel must not carry the black and
    // white override.
    const bool grey = panel->backgroundImage->MaterialOverride() == panel->blackAndWhiteMaterial;
    EXPECT_EQ(grey, !c.open);
    EXPECT_EQ(panel->backgroundImage->Color(),
              c.open ? glm::vec4(1.0f) : panel->lockedBackgroundTint);
    // The yellow and black labels must agree, as the same sentence is drawn in both colours.
    if (c.progress) {
        EXPECT_EQ(panel->achievementYellowTMP->GetText(), c.text);
        EXPECT_EQ(panel->achievementBlackTMP->GetText(), c.text);
        EXPECT_FLOAT_EQ(panel->fillImage->FillAmount(), c.fill);
    }
}

// The lock follows the saved statistics: the same panel is open, next or
// locked by what the store holds.
INSTANTIATE_TEST_SUITE_P(
    Achievements, LevelPanelState,
    ::testing::Values(PanelCase{"NoAchievementIsOpen", nullptr, 0, 0, true, false, "", 0.0f},
                      PanelCase{"CompleteIsOpen", ForestWins, 5, 0, true, false, "", 0.0f},
                      PanelCase{"CountAboveIsOpen", ForestWins, 7, 0, true, false, "", 0.0f},
                      PanelCase{"LockedBehindAnotherShowsOnlyTheLock", DesertWins, 4, 9, false,
                                false, "", 0.0f},
                      PanelCase{"NextToEarnShowsItsProgress", ForestWins, 3, 0, false, true,
                                "Win 3 of 5 rounds", 0.6f},
                      PanelCase{"NextOnceItsPrerequisiteIsDone", DesertWins, 5, 2, false, true,
                                "Win 2 of 5 in Desert", 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// Each occurrence of a placeholder is replaced, not just the first: with 2 and 7, {0} appears
// twice and both become 2. A description without placeholders comes back unchanged.
TEST(LevelPanel, FormatsEveryPlaceOfBothCounts) {
    EXPECT_EQ(LevelPanel::FormatProgress("{0}/{1} ({0} won)", 2, 7), "2/7 (2 won)");
    EXPECT_EQ(LevelPanel::FormatProgress("no counts", 2, 7), "no counts");
}

} // namespace
} // namespace pombel
