/*
 * Drives an AudioMixer through snapshot cross-fades with hand-fed time and reads the group volumes
 * back. The fixture builds a small tree, Master over Music over Menu and Level, with one snapshot
 * favouring each music child; TransitionTo starts a fade and Advance moves it. Other tests check
 * how volumes multiply down the tree, which names are refused, and loading from the game's own
 * file and from a partly bad document.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pombel {
namespace {

constexpr float Tolerance = 1e-5f;

class MusicMixer : public ::testing::Test {
protected:
    // Order matters: a group naming an unknown parent is refused, and so is a snapshot naming an
    // unknown group.
    void SetUp() override {
        mixer.AddGroup({"Music", "Master", 0.8f});
        mixer.AddGroup({"Music/Menu", "Music", 0.0f});
        mixer.AddGroup({"Music/Level", "Music", 0.0f});
        mixer.AddSnapshot({"Menu", {{"Music/Menu", 1.0f}, {"Music/Level", 0.0f}}});
        mixer.AddSnapshot({"Level", {{"Music/Menu", 0.0f}, {"Music/Level", 1.0f}}});
    }

    // These read a group's own volume, without the 0.8 of Music above it.
    float Menu() const { return mixer.GroupVolume("Music/Menu"); }
    float Level() const { return mixer.GroupVolume("Music/Level"); }

    AudioMixer mixer;
};

TEST_F(MusicMixer, TransitionInterpolatesToHalfwayAndStopsAtTheEnd) {
    ASSERT_TRUE(mixer.TransitionTo("Menu", 1.0f));
    EXPECT_TRUE(mixer.IsTransitioning());
    EXPECT_NEAR(Menu(), 0.0f, Tolerance);
    mixer.Advance(0.25f);
    EXPECT_NEAR(Menu(), 0.25f, Tolerance);
    mixer.Advance(0.25f);
    EXPECT_NEAR(Menu(), 0.5f, Tolerance);
    EXPECT_NEAR(Level(), 0.0f, Tolerance);
    mixer.Advance(0.5f);
    EXPECT_NEAR(Menu(), 1.0f, Tolerance);
    EXPECT_FALSE(mixer.IsTransitioning());
    mixer.Advance(3.0f); // past the end nothing moves
    EXPECT_NEAR(Menu(), 1.0f, Tolerance);
    EXPECT_EQ(mixer.CurrentSnapshot(), "Menu");
}

// A new fade starts from the current volumes, not from the snapshot being left. Menu falls from 1
// to 0.6 in 0.4 s, then covers half of the missing 0.4 in 0.5 s: 0.6 + 0.5 * 0.4 = 0.8.
TEST_F(MusicMixer, InterruptedTransitionStartsFromWhereTheFirstHadGot) {
    mixer.TransitionTo("Menu", 0.0f);
    mixer.TransitionTo("Level", 1.0f);
    mixer.Advance(0.4f);
    EXPECT_NEAR(Menu(), 0.6f, Tolerance);
    EXPECT_NEAR(Level(), 0.4f, Tolerance);

    // Back to the menu over 1 s, from 0.6 / 0.4.
    mixer.TransitionTo("Menu", 1.0f);
    EXPECT_NEAR(Menu(), 0.6f, Tolerance);
    mixer.Advance(0.5f);
    EXPECT_NEAR(Menu(), 0.8f, Tolerance);
    EXPECT_NEAR(Level(), 0.2f, Tolerance);
    mixer.Advance(0.5f);
    EXPECT_NEAR(Menu(), 1.0f, Tolerance);
    EXPECT_NEAR(Level(), 0.0f, Tolerance);
}

TEST_F(MusicMixer, ZeroSecondsAppliesAtOnce) {
    mixer.TransitionTo("Level", 0.0f);
    EXPECT_FALSE(mixer.IsTransitioning());
    EXPECT_NEAR(Level(), 1.0f, Tolerance);
}

TEST_F(MusicMixer, EffectiveVolumeMultipliesDownFromMaster) {
    mixer.TransitionTo("Menu", 0.0f);
    mixer.SetGroupVolume("Master", 0.5f);
    // Master 0.5 * Music 0.8 * Menu 1.0 = 0.4, while Level's own 0 makes its product 0.
    EXPECT_NEAR(mixer.EffectiveVolume("Music/Menu"), 0.5f * 0.8f, Tolerance);
    EXPECT_NEAR(mixer.EffectiveVolume("Music"), 0.4f, Tolerance);
    EXPECT_NEAR(mixer.EffectiveVolume("Music/Level"), 0.0f, Tolerance);
}

// A direct set wins over the running fade: otherwise the second half second would carry Menu on to
// 1.0.
TEST_F(MusicMixer, SettingAGroupEndsItsTransition) {
    mixer.TransitionTo("Menu", 1.0f);
    mixer.Advance(0.5f);
    mixer.SetGroupVolume("Music/Menu", 0.1f);
    mixer.Advance(0.5f);
    EXPECT_NEAR(Menu(), 0.1f, Tolerance);
}

// One error per refused call: unknown snapshot, unknown parent, a name already taken, a snapshot
// with an unknown group, and a set on an unknown group. The snapshot is refused whole, so Quiet
// can't be found afterwards.
TEST_F(MusicMixer, BadNamesAreRefusedWithErrors) {
    LogCapture log;
    EXPECT_FALSE(mixer.TransitionTo("Credits", 1.0f));
    EXPECT_FALSE(mixer.AddGroup({"Sfx", "Effects"}));
    EXPECT_FALSE(mixer.AddGroup({"Music"}));
    EXPECT_FALSE(mixer.AddSnapshot({"Quiet", {{"Voice", 0.0f}}}));
    EXPECT_FALSE(mixer.SetGroupVolume("Voice", 1.0f));
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"Credits\""));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"Effects\""));
    EXPECT_FALSE(mixer.FindSnapshot("Quiet"));
}

TEST(AudioMixer, GameMixerDataStartsSilentAndHasTheMusicSnapshots) {
    AudioMixer mixer;
    LogCapture log;
    ASSERT_TRUE(mixer.LoadFile(std::filesystem::path(POMBEL_SOURCE_DIR) / "resources" / "Audio" /
                               "mixer.json"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    for (const char* group : {"Master", "Music", "Music/Menu", "Music/Level", "Sfx"}) {
        EXPECT_TRUE(mixer.HasGroup(group)) << group;
    }
    EXPECT_EQ(mixer.EffectiveVolume("Music/Menu"), 0.0f);
    EXPECT_EQ(mixer.EffectiveVolume("Music/Level"), 0.0f);
    EXPECT_GT(mixer.EffectiveVolume("Sfx"), 0.0f);
    ASSERT_TRUE(mixer.TransitionTo("Menu", 1.0f));
    mixer.Advance(1.0f);
    EXPECT_GT(mixer.EffectiveVolume("Music/Menu"), 0.0f);
    ASSERT_TRUE(mixer.FindSnapshot("Level"));
}

// Bad entries cascade: Sfx is dropped for its text volume, so the Odd snapshot that mentions it
// fails too. With Voice's unknown parent that makes three errors. The start snapshot takes effect
// during the load, so Music is at 0.2 without an Advance.
TEST(AudioMixer, MalformedDataEntriesAreSkippedWithErrors) {
    const auto document = nlohmann::json::parse(R"({
        "groups": [{"name": "Music"}, {"name": "Sfx", "volume": "full"}, {"name": "Voice", "parent": "Radio"}],
        "snapshots": [{"name": "Quiet", "volumes": {"Music": 0.2}}, {"name": "Odd", "volumes": {"Sfx": 1}}],
        "startSnapshot": "Quiet"})");
    AudioMixer mixer;
    LogCapture log;
    EXPECT_TRUE(mixer.LoadJson(document, "mixer.json"));
    EXPECT_TRUE(mixer.HasGroup("Music"));
    EXPECT_FALSE(mixer.HasGroup("Sfx"));
    EXPECT_FALSE(mixer.HasGroup("Voice"));
    EXPECT_TRUE(mixer.FindSnapshot("Quiet"));
    EXPECT_FALSE(mixer.FindSnapshot("Odd"));
    EXPECT_NEAR(mixer.GroupVolume("Music"), 0.2f, Tolerance);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "mixer.json group 2"));
}

} // namespace
} // namespace pombel
