// An arena's panel in the chooser: open, locked, and the next one to earn
// with its achievement's progress.
#include "game/menus/LevelPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "game/menus/ArenaAchievement.h"
#include "game/menus/LevelsView.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

// Gives fixed answers. Completion and prerequisites are set apart from the counts, so a case can
// be locked at 4 of 5.
class FakeAchievement final : public ArenaAchievement {
public:
    FakeAchievement(bool complete, bool prerequisites, int current, int required)
        : complete(complete), prerequisites(prerequisites), current(current), required(required) {}
    bool IsComplete() const override { return complete; }
    bool ArePrerequisitesComplete() const override { return prerequisites; }
    float Progress() const override {
        // Both counts are converted before dividing, since 3 / 5 in integers would give 0 and not
        // 0.6. The required count must not be zero.
        return static_cast<float>(current) / static_cast<float>(required);
    }
    int CurrentCount() const override { return current; }
    int RequiredCount() const override { return required; }
    std::string Description() const override { return "Win {0} of {1} rounds"; }

private:
    bool complete, prerequisites;
    int current, required;
};

// One row of the table: an achievement, then what the panel must show for it. The text and fill
// are compared only when progress is true, so the other rows leave them empty.
struct PanelCase {
    const char* name;
    // Null stands for an arena without an achievement, which is open from the start.
    std::shared_ptr<const ArenaAchievement> achievement;
    bool open;
    bool progress;
    std::string text;
    float fill;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// place of the struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelPanelState : public ::testing::TestWithParam<PanelCase> {};

TEST_P(LevelPanelState, ShowsWhatItsAchievementAllows) {
    const PanelCase& c = GetParam();
    test::UiWorld ui;
    // The choice is saved before the panel is built and matches its levelName, not its
    // playLevelName. The arena is thus the selected one in every case, even when locked.
    Store(ui.world).SetString("SelectedLevel", "Desert (Menu)");
    const MenuLook look{.font = test::TestFont()};
    Ref<LevelPanel> panel;
    {
        // The inner block ends the build before the checks read the panel, and the Ref outside it
        // carries the panel out.
        World::BuildScope build(ui.world);
        panel = LevelsView::Build(ui.root, look, {},
                                  {{.title = "Desert",
                                    .levelName = "Desert (Menu)",
                                    .playLevelName = "Desert",
                                    .achievement = c.achievement}})
                    .front();
    }
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->levelButton->IsInteractable(), c.open);
    EXPECT_EQ(panel->lockGameobject->ActiveSelf(), !c.open);
    EXPECT_EQ(panel->progressGameobject->ActiveSelf(), c.progress);
    // Open, the saved choice shows its marker; locked, never.
    EXPECT_EQ(panel->selectionGameobject->ActiveSelf(), c.open);
    // Grey is recognised by the identity of the material, not by its look.
    const bool grey = panel->backgroundImage->MaterialOverride() == panel->blackAndWhiteMaterial;
    EXPECT_EQ(grey, !c.open);
    EXPECT_EQ(panel->backgroundImage->Color(),
              c.open ? glm::vec4(1.0f) : panel->lockedBackgroundTint);
    if (c.progress) {
        EXPECT_EQ(panel->achievementYellowTMP->GetText(), c.text);
        EXPECT_EQ(panel->achievementBlackTMP->GetText(), c.text);
        EXPECT_FLOAT_EQ(panel->fillImage->FillAmount(), c.fill);
    }
}

// No achievement or a complete one opens the arena. An incomplete one locks it, and its progress
// appears only when the prerequisites are complete: 3 of 5 fills 0.6, while 4 of 5 behind another
// shows the lock alone. The last argument turns each name into part of the test's name, so names
// must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Achievements, LevelPanelState,
    ::testing::Values(PanelCase{"NoAchievementIsOpen", nullptr, true, false, "", 0.0f},
                      PanelCase{"CompleteIsOpen",
                                std::make_shared<FakeAchievement>(true, true, 5, 5), true, false,
                                "", 0.0f},
                      PanelCase{"LockedBehindAnotherShowsOnlyTheLock",
                                std::make_shared<FakeAchievement>(false, false, 4, 5), false, false,
                                "", 0.0f},
                      PanelCase{"NextToEarnShowsItsProgress",
                                std::make_shared<FakeAchievement>(false, true, 3, 5), false, true,
                                "Win 3 of 5 rounds", 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

// A place may occur more than once, as {0} does here, and text without places comes back
// unchanged.
TEST(LevelPanel, FormatsEveryPlaceOfBothCounts) {
    EXPECT_EQ(LevelPanel::FormatProgress("{0}/{1} ({0} won)", 2, 7), "2/7 (2 won)");
    EXPECT_EQ(LevelPanel::FormatProgress("no counts", 2, 7), "no counts");
}

} // namespace
} // namespace pombel
