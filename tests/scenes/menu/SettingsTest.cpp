// The settings screen: the choices persist across launches and apply to
// the mixer, the analytics and the motion of the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/game_state/PlayerSettings.h"
#include "game/menus/SettingsScreen.h"
#include "tests/scenes/menu/MenuFixture.h"

namespace pombel {
namespace {

class SettingsTest : public test::MenuFixture {
protected:
    // Passing true also finds the screen while it is hidden, which the analytics test relies on
    // when it flips the switch without opening it. Ask again after each Launch rather than keep
    // the reference.
    SettingsScreen& Screen() { return *GetWorld().FindObjectOfType<SettingsScreen>(true); }
    float Group(const char* name) { return Audio(GetWorld()).Mixer().GroupVolume(name); }
};

TEST_F(SettingsTest, DefaultsAreTheGamesOwn) {
    Settle();
    Ui().ShowSettings();
    ASSERT_TRUE(StepUntil([&] { return Ui().settings.IsInteractable(); }));
    SettingsScreen& screen = Screen();
    EXPECT_EQ(screen.musicValueTMP->GetText(), "70%"); // the mixer file's own volume
    EXPECT_EQ(screen.effectsValueTMP->GetText(), "100%");
    EXPECT_TRUE(screen.analyticsToggle->IsOn());
    EXPECT_FALSE(screen.motionToggle->IsOn());
    EXPECT_EQ(screen.versionTMP->GetText(), SettingsScreen::VersionText());
    // With reduced motion off, Toned hands back the full 1.2 untouched.
    EXPECT_EQ(PlayerSettings::Toned(GetWorld(), 1.2f, 1.0f), 1.2f);
}

TEST_F(SettingsTest, ChoicesPersistAcrossARelaunchAndApplyAtOnce) {
    Settle();
    Ui().ShowSettings();
    ASSERT_TRUE(StepUntil([&] { return Ui().settings.IsInteractable(); }));
    SettingsScreen& screen = Screen();
    // Each step is worth ten points: three down from the default 70% give 40%, a group volume of
    // 0.4, and one down from 100% gives 0.9 for the effects.
    for (int i = 0; i < 3; ++i)
        screen.StepMusic(-1);
    screen.StepEffects(-1);
    EXPECT_FLOAT_EQ(Group("Music"), 0.4f);
    EXPECT_FLOAT_EQ(Group("Sfx"), 0.9f);
    screen.analyticsToggle->SetIsOn(false);
    screen.motionToggle->SetIsOn(true);
    // Read without stepping a frame, since a choice has to take effect in the call that makes it.
    EXPECT_FALSE(GetAnalytics().IsSharing());

    // Relaunched with the screen still open, so the choices must have been stored as they were
    // made, not on closing.
    Launch();
    // These checks come before Settle: the launch itself has to apply the stored choices, without
    // the settings screen being opened.
    EXPECT_FLOAT_EQ(Group("Music"), 0.4f);
    EXPECT_FLOAT_EQ(Group("Sfx"), 0.9f);
    EXPECT_FALSE(GetAnalytics().IsSharing());
    EXPECT_TRUE(PlayerSettings::ReducedMotion(GetWorld()));
    // Reduced motion keeps a quarter of the way from the resting value: 1.0 plus a quarter of 0.2
    // is 1.05.
    EXPECT_FLOAT_EQ(PlayerSettings::Toned(GetWorld(), 1.2f, 1.0f), 1.05f);
    Settle();
    Ui().ShowSettings();
    EXPECT_EQ(Screen().musicValueTMP->GetText(), "40%");
    EXPECT_EQ(Screen().effectsValueTMP->GetText(), "90%");
    EXPECT_FALSE(Screen().analyticsToggle->IsOn());
    EXPECT_TRUE(Screen().motionToggle->IsOn());
}

// Off, the counters still count but no event is queued, from the launch's
// own event on; on again, events are queued again.
TEST_F(SettingsTest, TheAnalyticsSwitchStopsQueuing) {
    Settle();
    Screen().SetAnalyticsSharing(false);
    Launch();
    Settle();
    // Taken after the relaunch has settled, so a difference later can come only from opening the
    // settings.
    const size_t before = GetAnalytics().Queue().All().size();
    Ui().ShowSettings();
    EXPECT_EQ(GetStore().GetInt("SettingsButtonClicks"), 1);
    EXPECT_EQ(GetStore().GetInt("AppLaunches"), 3);
    EXPECT_EQ(GetAnalytics().Queue().All().size(), before);
    const auto launches = EventNames();
    EXPECT_EQ(std::count(launches.begin(), launches.end(), "fb_app_launch"),
              1); // the first launch's

    Screen().SetAnalyticsSharing(true);
    // The screen is closed and given time to leave, so that the next ShowSettings is a second,
    // separate opening.
    Ui().HideSettings();
    StepSeconds(2.0f);
    Ui().ShowSettings();
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "fb_open_settings"), 1);
    // The first event queued for this button already says 2, because the opening made while
    // sharing was off was still counted.
    EXPECT_EQ(LastEvent("fb_open_settings")["fb_content_id"], "SettingsClicks 2");
}

TEST_F(SettingsTest, VolumesStayWithinTheirRangeAndAnOutsideEditIsReported) {
    Settle();
    World& world = GetWorld();
    // The setters clamp to 0..100: 150 is stored as 100, and -20 as 0, which silences the group.
    PlayerSettings::SetMusicVolume(world, 150);
    EXPECT_EQ(PlayerSettings::MusicVolume(world), 100);
    PlayerSettings::SetEffectsVolume(world, -20);
    EXPECT_EQ(PlayerSettings::EffectsVolume(world), 0);
    EXPECT_FLOAT_EQ(Group("Sfx"), 0.0f);
    // Writing to the store directly goes round the setter's clamp, as an edited save would. The
    // next launch has to cap 400 at full volume and log an error that names the key.
    GetStore().SetInt("SettingsMusicVolume", 400);
    // Capturing starts before Launch, since the error is logged while the launch reads the value.
    LogCapture log;
    Launch();
    EXPECT_FLOAT_EQ(Group("Music"), 1.0f);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "SettingsMusicVolume"));
}

} // namespace
} // namespace pombel
