// The arena chooser behind the menu: the saved backdrop at every start, a
// choice of the same arena or another, and the round it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/UiBridges.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/LevelManager.h"
#include "game/menus/LevelPanel.h"
#include "game/progression/AchievementManager.h"
#include "game/progression/AchievementPanel.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

// Runs the real menu and checks that what the arena chooser shows, saves and loads stays in
// agreement. Tests usually write wins and selected names to the store, launch so that they are
// read, let the menu settle and open the chooser. An arena is then picked either by invoking its
// button's click event or by sending pointer taps through the window. Results are read from the
// open scenes, the panels' markers, the store, the time scale and LevelManager. The closing test
// uses bare worlds instead, to show that the loaded name belongs to one world.
class ArenaChooserTest : public test::MenuFixture {
protected:
    // Callers compare the whole list, order included, so a leftover backdrop or one added twice
    // fails as surely as a missing one.
    std::vector<std::string> OpenScenes() {
        std::vector<std::string> names;
        for (Scene* scene : GetWorld().Scenes().OpenScenes())
            names.push_back(scene->Name());
        return names;
    }
    // What the panel's button does, as a tap on it would.
    void Choose(const std::string& backdrop) {
        // Goes straight to the click event, so neither window input nor the button's place on
        // screen matters. A name that matches no panel does nothing and reports nothing.
        for (const Ref<LevelPanel>& panel : LevelManager::Instance(GetWorld())->levelPanels) {
            if (panel->LevelName() == backdrop) panel->levelButton->OnClick().Invoke();
        }
    }
    const LevelPanel& Panel(const std::string& title) {
        for (const Ref<LevelPanel>& panel : LevelManager::Instance(GetWorld())->levelPanels) {
            // Matches the play scene's name, such as "Desert", whereas Choose and ButtonCentre
            // match the backdrop's, "Desert (Menu)".
            if (panel->playLevelName == title) return *panel;
        }
        // ADD_FAILURE marks the test failed but does not leave the function, so a reference must
        // still be returned. The first panel serves, which needs the list to hold at least one.
        ADD_FAILURE() << "no panel " << title;
        return *LevelManager::Instance(GetWorld())->levelPanels.front();
    }
    static std::string Progress(const LevelPanel& panel) {
        // The label is read only while its progress object is active, so text left on a hidden one
        // is not taken for progress on show.
        return panel.progressGameobject->ActiveSelf() ? panel.achievementYellowTMP->GetText() : "";
    }
    void OpenChooser() {
        Ui().ShowLevels();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(StepUntil([&] { return Ui().levels.IsInteractable(); }));
    }
    // Taps through the window, one finger per arena, each put down as the one
    // before is lifted: the clicks land in consecutive frames.
    void TapInTurn(const std::vector<std::string>& backdrops) {
        glm::vec2 lifted{};
        for (size_t i = 0; i < backdrops.size(); ++i) {
            const glm::vec2 at = ButtonCentre(backdrops[i]);
            // The release comes before the next press and in the same frame. With three arenas,
            // the first frame presses finger 1, the second lifts 1 and presses 2, the third lifts
            // 2 and presses 3, and the step after the loop lifts 3. Releases therefore fall in
            // frames two, three and four. Separate finger numbers keep each release paired with
            // its own press.
            if (i > 0) window.ReleasePointer(static_cast<int>(i), lifted);
            window.PressPointer(static_cast<int>(i) + 1, at);
            // Remembered so that the finger is lifted over the button it pressed, not over the
            // next one.
            lifted = at;
            Step();
        }
        // Finger numbers start at 1, so the last one down equals the number of taps.
        window.ReleasePointer(static_cast<int>(backdrops.size()), lifted);
        Step();
    }
    glm::vec2 ButtonCentre(const std::string& backdrop) {
        for (const Ref<LevelPanel>& panel : LevelManager::Instance(GetWorld())->levelPanels) {
            // The position is taken at the moment of the call, so the chooser should be open and
            // at rest before anything is tapped.
            if (panel->LevelName() == backdrop)
                return panel->levelButton->GetComponent<RectTransform>()->ScreenRect().Centre();
        }
        ADD_FAILURE() << "no panel " << backdrop;
        return {};
    }
    std::vector<std::string> MarkedBackdrops() {
        std::vector<std::string> marked;
        for (const Ref<LevelPanel>& panel : LevelManager::Instance(GetWorld())->levelPanels) {
            // Every marked panel is collected rather than the first found, so comparing with a
            // list of one also proves that no second marker is lit.
            if (panel->selectionGameobject->ActiveSelf()) marked.push_back(panel->LevelName());
        }
        return marked;
    }
};

TEST_F(ArenaChooserTest, EveryStartLoadsTheSavedBackdropWithTimeStoppedThenClosesTheChooser) {
    World& world = GetWorld();
    EXPECT_EQ(world.time.timeScale, 0.0f);
    // Expected at once, without waiting for the scene itself, which the next line steps for.
    EXPECT_EQ(LevelManager::LoadedSceneName(world), "Forest (Menu)");
    ASSERT_TRUE(StepUntil([&] { return world.Scenes().Find("Forest (Menu)") != nullptr; }, 0.1f));
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Menu", "Forest (Menu)"}));
    EXPECT_EQ(LevelManager::Instance(world)->playLevelName, "Forest");
}

TEST_F(ArenaChooserTest, ChoosingTheLoadedArenaClosesAtOnceWithoutReloadOrTimeChange) {
    Settle();
    OpenChooser();
    World& world = GetWorld();
    // Kept as a pointer because a reloaded backdrop would carry the same name; only the identity
    // of the scene tells the two apart.
    const Scene* backdrop = world.Scenes().Find("Forest (Menu)");
    int writes = 0;
    // Installed after the menu has settled and the chooser is open, so writes made during start-up
    // are not counted. The comparison adds one for a matching key and zero for others.
    onStoreWrite = [&](std::string_view key) { writes += key == "SelectedLevel"; };
    Choose("Forest (Menu)");
    EXPECT_FALSE(Ui().levels.IsInteractable()); // its closing began
    // Time is checked after every frame, since a stop lasting a frame or two would be missed by a
    // single check at the end.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        EXPECT_EQ(world.time.timeScale, 1.0f);
    }
    EXPECT_EQ(world.Scenes().Find("Forest (Menu)"), backdrop);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Menu", "Forest (Menu)"}));
    EXPECT_EQ(writes, 0);
    ASSERT_TRUE(StepUntil([&] { return !Ui().levels.IsShown(); }));
}

TEST_F(ArenaChooserTest, ChoosingAnotherArenaSwapsTheBackdropWithTimeStoppedThenCloses) {
    GetStore().SetInt("WinsForest", 3); // Desert is open
    // The wins are read at launch, so the value just stored opens Desert only after starting
    // again.
    Launch();
    Settle();
    OpenChooser();
    World& world = GetWorld();
    Choose("Desert (Menu)");
    // No frame has run since the click: the stop, both saved names and the loaded name must all be
    // in place before the new scene is.
    EXPECT_EQ(world.time.timeScale, 0.0f);
    EXPECT_EQ(GetStore().GetString("SelectedLevel"), "Desert (Menu)");
    EXPECT_EQ(GetStore().GetString("SelectedPlayLevel"), "Desert");
    EXPECT_EQ(LevelManager::LoadedSceneName(world), "Desert (Menu)");
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition doubles as a check on every poll: as long as Desert is absent, time
            // must still be stopped.
            if (!world.Scenes().Find("Desert (Menu)")) {
                EXPECT_EQ(world.time.timeScale, 0.0f);
            }
            return world.Scenes().Find("Desert (Menu)") != nullptr;
        },
        0.2f));
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Menu", "Desert (Menu)"}));
    EXPECT_FALSE(Ui().levels.IsInteractable());
    ASSERT_TRUE(StepUntil([&] { return Ui().menu.IsInteractable(); }));
    EXPECT_FALSE(Ui().levels.IsShown());

    // The next launch shows the new choice.
    Launch();
    EXPECT_EQ(LevelManager::LoadedSceneName(GetWorld()), "Desert (Menu)");
}

TEST_F(ArenaChooserTest, ABackdropNoPanelHasShowsTheFirstArenaAndTimeGoesOn) {
    GetStore().SetString("SelectedLevel", "Nowhere (Menu)");
    Launch();
    EXPECT_EQ(LevelManager::LoadedSceneName(GetWorld()), "Forest (Menu)");
    Settle();
    EXPECT_EQ(GetWorld().time.timeScale, 1.0f);
    // The unknown name is replaced in the store as well, so the next start finds a backdrop that
    // exists.
    EXPECT_EQ(GetStore().GetString("SelectedLevel"), "Forest (Menu)");
}

// The backdrop, the marker, both saved names and the round all follow the
// arena shown; a backdrop no panel has brings the stand-in's play scene too.
TEST_F(ArenaChooserTest, TheSavedPairIsMadeToAgreeWithTheArenaShown) {
    struct Case {
        // The pair as found in the store before launch; the next two are the backdrop and play
        // scene expected after it.
        std::string level, playLevel;
        std::string shown, played;
    };
    // The backdrop's name alone decides. In the second row "Desert" is a playable arena, yet its
    // unknown backdrop brings Forest for both names. The last two rows are pairs that already
    // agree and must survive unchanged.
    const Case cases[] = {
        {"Nowhere (Menu)", "Dungeon", "Forest (Menu)", "Forest"},
        {"Nowhere (Menu)", "Desert", "Forest (Menu)", "Forest"},
        {"Nowhere (Menu)", "Nowhere", "Forest (Menu)", "Forest"},
        {"", "Dungeon", "Forest (Menu)", "Forest"},
        {"Dungeon", "Dungeon", "Forest (Menu)", "Forest"}, // a play scene is no backdrop
        {"Desert (Menu)", "Desert", "Desert (Menu)", "Desert"},
        {"Dungeon (Menu)", "Dungeon", "Dungeon (Menu)", "Dungeon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.level << "\" with \"" << c.playLevel << '"');
        // Three Forest wins and five Desert wins open the whole chain, so a fall back to Forest
        // comes from the saved name and not from a lock.
        GetStore().SetInt("WinsForest", 3);
        GetStore().SetInt("WinsDesert", 5);
        GetStore().SetString("SelectedLevel", c.level);
        GetStore().SetString("SelectedPlayLevel", c.playLevel);
        Launch();
        Settle();
        World& world = GetWorld();
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Menu", c.shown}));
        EXPECT_EQ(MarkedBackdrops(), std::vector<std::string>{c.shown});
        EXPECT_EQ(GetStore().GetString("SelectedLevel"), c.shown);
        EXPECT_EQ(GetStore().GetString("SelectedPlayLevel"), c.played); // the win counter's key
        EXPECT_EQ(LevelManager::Instance(world)->playLevelName, c.played);
        // Starting the round shows that the corrected play name is the one actually loaded, not
        // merely the one stored.
        Ui().GameStart();
        StepSeconds(0.1f);
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main", c.played}));
    }
}

// A tap while a backdrop is still being added waits for it: whatever was
// tapped in between, one backdrop is left, the last one tapped, and saved.
TEST_F(ArenaChooserTest, TapsInConsecutiveFramesLeaveOnlyTheLastArenasBackdrop) {
    struct Case {
        std::vector<std::string> taps;
        std::string shown, played;
    };
    // The second row ends on the backdrop that was loaded at the start, so that tap must not be
    // dismissed as already shown while Desert is on its way. The third repeats one arena, which
    // must not leave two copies. The longer rows return to an arena tapped earlier.
    const Case cases[] = {
        {{"Desert (Menu)", "Dungeon (Menu)"}, "Dungeon (Menu)", "Dungeon"},
        {{"Desert (Menu)", "Forest (Menu)"}, "Forest (Menu)", "Forest"},
        {{"Dungeon (Menu)", "Dungeon (Menu)"}, "Dungeon (Menu)", "Dungeon"},
        {{"Desert (Menu)", "Dungeon (Menu)", "Desert (Menu)"}, "Desert (Menu)", "Desert"},
        {{"Dungeon (Menu)", "Desert (Menu)", "Forest (Menu)", "Dungeon (Menu)"},
         "Dungeon (Menu)",
         "Dungeon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taps.size() << " taps, last " << c.shown);
        GetStore().SetInt("WinsForest", 3);
        GetStore().SetInt("WinsDesert", 5);
        // Written again for each case, because the case before may have saved another arena and
        // the rows count on starting from Forest.
        GetStore().SetString("SelectedLevel", "Forest (Menu)");
        GetStore().SetString("SelectedPlayLevel", "Forest");
        Launch();
        // Needed by TapInTurn, which works through window pointers; tests using Choose do without
        // it.
        InstallUiBridges(GetWorld(), false); // window input reaches the interface
        Settle();
        OpenChooser();
        World& world = GetWorld();
        TapInTurn(c.taps);
        ASSERT_TRUE(StepUntil([&] { return !Ui().levels.IsShown(); }));
        StepSeconds(0.5f); // nothing still on its way
        EXPECT_EQ(world.time.timeScale, 1.0f);
        EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Menu", c.shown}));
        EXPECT_EQ(LevelManager::LoadedSceneName(world), c.shown);
        EXPECT_EQ(MarkedBackdrops(), std::vector<std::string>{c.shown});
        EXPECT_EQ(GetStore().GetString("SelectedLevel"), c.shown);
        EXPECT_EQ(GetStore().GetString("SelectedPlayLevel"), c.played);
    }
}

// "Main" replaces everything, the play scene is added once, the level music
// comes in, and the chooser's backdrop is still named during the round.
TEST_F(ArenaChooserTest, StartingTheRoundLoadsMainAndThePlaySceneOnce) {
    Settle();
    World& world = GetWorld();
    Ui().GameStart();
    StepSeconds(0.1f);
    // The exact list also shows that neither the menu nor its backdrop is left open.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main", "Forest"}));
    EXPECT_EQ(LevelManager::LoadedSceneName(world), "Forest (Menu)");
    EXPECT_EQ(SoundManager::Instance(world)->musicMixer->CurrentSnapshot(), "Level");
}

// The shipped chain: Forest wins open Desert, Desert wins open Dungeon. Each
// start reads the saved wins; the next arena to earn shows how far it is.
TEST_F(ArenaChooserTest, TheLocksFollowTheSavedWinsAlongTheChain) {
    struct Case {
        int forestWins, desertWins;
        bool desertOpen, dungeonOpen;
        // The first two are the progress expected on the Desert and Dungeon panels; the last is
        // the text of the strip under them.
        std::string desert, dungeon, next;
    };
    // In the second row four Desert wins do not help: Forest stands at 1/3, so Desert stays closed
    // and the strip still asks for Forest wins. In the third, 3/3 opens Desert and Dungeon reports
    // 2/5. In the last, four wins pass a target of three just as well, and with both arenas open
    // the strip moves on to the combo.
    const Case cases[] = {
        {0, 0, false, false, "Win 3 rounds in Forest: 0/3", "", "Win 3 rounds in Forest: 0/3"},
        {1, 4, false, false, "Win 3 rounds in Forest: 1/3", "", "Win 3 rounds in Forest: 1/3"},
        {3, 2, true, false, "", "Win 5 rounds in Desert: 2/5", "Win 5 rounds in Desert: 2/5"},
        {4, 5, true, true, "", "", "Reach a combo of 15: best 0/15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forestWins << " and " << c.desertWins << " wins");
        GetStore().SetInt("WinsForest", c.forestWins);
        GetStore().SetInt("WinsDesert", c.desertWins);
        Launch();
        Settle();
        OpenChooser();
        EXPECT_TRUE(Panel("Forest").IsOpen());
        EXPECT_EQ(Panel("Desert").IsOpen(), c.desertOpen);
        // The lock must reach the button too, or a closed arena could still be tapped.
        EXPECT_EQ(Panel("Desert").levelButton->IsInteractable(), c.desertOpen);
        EXPECT_EQ(Panel("Dungeon").IsOpen(), c.dungeonOpen);
        EXPECT_EQ(Progress(Panel("Desert")), c.desert);
        EXPECT_EQ(Progress(Panel("Dungeon")), c.dungeon);
        // The strip under the arenas shows the next one once the chooser is asked for.
        AchievementPanel* strip = GetWorld().FindObjectOfType<AchievementPanel>(true);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetComponent<WidgetGroup>()->Alpha(), 0.0f);
        // Opening the chooser through ShowLevels has left the strip at zero alpha; this call is
        // what fills it and brings it to full alpha.
        AchievementManager::Instance(GetWorld())->Setup();
        EXPECT_EQ(strip->GetComponent<WidgetGroup>()->Alpha(), 1.0f);
        EXPECT_EQ(strip->achievementYellowTMP->GetText(), c.next);
    }
}

TEST(LevelSelection, AFreshWorldIsAFreshGame) {
    World world;
    EXPECT_EQ(LevelManager::LoadedSceneName(world), "");
    LevelManager::SetLoadedSceneName(world, "Desert (Menu)");
    // Created while the first world is still alive and holds a name, so a value shared across the
    // process would show up here.
    World another;
    EXPECT_EQ(LevelManager::LoadedSceneName(another), "");
}

} // namespace
} // namespace pombel
