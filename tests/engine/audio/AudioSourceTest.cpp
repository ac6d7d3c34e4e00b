/*
 * Plays clips through AudioSource objects on an AudioSystem whose NullAudioBackend makes the
 * results observable. Sources start voices, the system's Advance moves clock, fades and voices on
 * by one frame, and the backend shows what is sounding now beside a History of starts that keeps
 * finished ones. The tests therefore advance a known number of 1/60 s frames and compare these
 * views with the source's own state.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr float Tolerance = 1e-4f;

// A constant signal of the given length; zero seconds gives a clip without samples.
std::shared_ptr<const AudioClip> MakeClip(const std::string& name, float seconds) {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioSampleRate), 0.25f));
}

class Audio : public ::testing::Test {
protected:
    Audio() {
        auto made = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before ownership moves into the system, so it is valid only
        // while the system is alive.
        backend = made.get();
        system = std::make_unique<AudioSystem>(std::move(made));
        AudioMixer& mixer = system->Mixer();
        mixer.AddGroup({"Sfx"});
        mixer.AddGroup({"Music", "Master", 0.5f});
        mixer.AddGroup({"Music/Menu", "Music", 0.0f});
        mixer.AddGroup({"Music/Level", "Music", 0.0f});
        mixer.AddSnapshot({"Menu", {{"Music/Menu", 1.0f}, {"Music/Level", 0.0f}}});
        mixer.AddSnapshot({"Level", {{"Music/Menu", 0.0f}, {"Music/Level", 1.0f}}});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            system->Advance(Frame);
    }

    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> system;
};

TEST_F(Audio, TwoOneShotsInOneFrameBothPlayOverlapping) {
    AudioSource cues(*system, {.outputGroup = "Sfx"});
    const auto hit = MakeClip("MonsterHit3", 0.2f);
    const auto coin = MakeClip("Coins12500", 0.4f);
    Frames(3);
    cues.PlayOneShot(hit, 0.8f);
    cues.PlayOneShot(coin, 0.5f);
    cues.PlayOneShot(hit, 0.8f); // the same clip twice overlaps too

    ASSERT_EQ(backend->History().size(), 3u);
    EXPECT_EQ(backend->History()[0].clip, "MonsterHit3");
    EXPECT_EQ(backend->History()[1].clip, "Coins12500");
    EXPECT_NEAR(backend->History()[0].time, backend->History()[1].time, 1e-9);
    // Three frames of 1/60 s put the starts at 0.05 s on the system clock.
    EXPECT_NEAR(backend->History()[0].time, 3 * Frame, 1e-6);
    EXPECT_NEAR(backend->History()[0].volume, 0.8f, Tolerance);
    EXPECT_NEAR(backend->History()[1].volume, 0.5f, Tolerance);
    EXPECT_FALSE(backend->History()[0].loop);
    EXPECT_EQ(backend->CountPlaying("MonsterHit3"), 2u);
    EXPECT_EQ(cues.VoiceCount(), 3u);

    Frames(6); // 0.1 s: everything still sounds together
    EXPECT_EQ(backend->Voices().size(), 3u);
}

// Ended voices are dropped as frames advance, so twenty rounds of two leave none alive while
// History still counts 40 starts.
TEST_F(Audio, FinishedVoicesAreRecycled) {
    AudioSource cues(*system);
    const auto click = MakeClip("UIClick", 0.05f);
    for (int round = 0; round < 20; ++round) {
        cues.PlayOneShot(click);
        cues.PlayOneShot(click);
        Frames(4); // 0.067 s, longer than the clip
        EXPECT_EQ(system->VoiceCount(), 0u);
    }
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_EQ(backend->History().size(), 40u);
}

// Play on a sounding source replaces its voice instead of adding one: a single Forest is heard,
// but History has two starts. SetClip stops the old clip and leaves the source silent until Play.
// Stop ends one-shots as well as the main clip, which is why Go is started just before it.
TEST_F(Audio, PlayRestartsFromTheStartAndStopSilences) {
    AudioSource level(*system, {.loop = true, .outputGroup = "Music/Level"});
    level.SetClip(MakeClip("Forest", 10.0f));
    level.Play();
    Frames(60);
    EXPECT_NEAR(level.Time(), 1.0f, 1e-3f);
    level.Play(); // the arena chooser setting the same arena again
    EXPECT_TRUE(level.IsPlaying());
    EXPECT_EQ(level.Time(), 0.0f);
    EXPECT_EQ(backend->CountPlaying("Forest"), 1u);
    EXPECT_EQ(backend->History().size(), 2u);

    level.SetClip(MakeClip("Desert", 10.0f)); // swapping stops the old clip
    EXPECT_FALSE(level.IsPlaying());
    EXPECT_EQ(backend->CountPlaying("Forest"), 0u);
    level.Play();
    EXPECT_EQ(backend->CountPlaying("Desert"), 1u);
    level.PlayOneShot(MakeClip("Go", 1.0f));
    level.Stop();
    EXPECT_FALSE(level.IsPlaying());
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(Audio, NonLoopingClipEndsAndLoopingClipWrapsAround) {
    AudioSource once(*system);
    once.SetClip(MakeClip("GameWon", 0.5f));
    once.Play();
    AudioSource looped(*system, {.clip = MakeClip("Menu", 0.5f), .loop = true});
    looped.Play();
    Frames(45); // 0.75 s
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    // 0.75 s into a 0.5 s loop is 0.25 s into the second pass.
    EXPECT_NEAR(looped.Time(), 0.25f, 1e-3f);

    looped.SetLoop(false); // plays to its end, then stops
    // begin() is the looped voice, because the other one has already ended and been removed.
    EXPECT_FALSE(backend->Voices().begin()->second.loop);
    // 18 frames are 0.3 s, more than the 0.25 s left of the clip.
    Frames(18);
    EXPECT_FALSE(looped.IsPlaying());
}

// SetVolume must reach the backend at once; the group change is checked after one Advance. The
// last gain is source 0.4 * Menu 1.0 * Music 0.5 * Master 0.5 = 0.1.
TEST_F(Audio, GainIsSourceVolumeTimesScaleTimesGroups) {
    system->Mixer().TransitionTo("Menu", 0.0f);
    AudioSource menu(*system, {.clip = MakeClip("Menu", 5.0f),
                               .volume = 0.8f,
                               .loop = true,
                               .outputGroup = "Music/Menu"});
    menu.Play();
    EXPECT_NEAR(backend->GainOf("Menu"), 0.8f * 0.5f, Tolerance);
    menu.SetVolume(0.4f);
    EXPECT_NEAR(backend->GainOf("Menu"), 0.4f * 0.5f, Tolerance);
    system->Mixer().SetGroupVolume("Master", 0.5f);
    Frames(1);
    EXPECT_NEAR(backend->GainOf("Menu"), 0.4f * 0.5f * 0.5f, Tolerance);

    LogCapture log;
    EXPECT_FALSE(menu.SetOutputGroup("Music/Credits"));
    EXPECT_EQ(menu.OutputGroup(), "Music/Menu");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\"Music/Credits\""));
}

TEST_F(Audio, LoopingMusicKeepsPlayingAcrossTheCrossFade) {
    AudioSource menu(*system,
                     {.clip = MakeClip("Menu", 2.0f), .loop = true, .outputGroup = "Music/Menu"});
    AudioSource level(
        *system, {.clip = MakeClip("Forest", 3.0f), .loop = true, .outputGroup = "Music/Level"});
    menu.Play();
    level.Play();
    system->Mixer().TransitionTo("Menu", 0.0f);
    Frames(150); // the menu loop has wrapped once
    EXPECT_NEAR(backend->GainOf("Menu"), 0.5f, Tolerance);
    EXPECT_NEAR(backend->GainOf("Forest"), 0.0f, Tolerance);

    system->Mixer().TransitionTo("Level", 1.0f);
    Frames(30);
    EXPECT_NEAR(backend->GainOf("Menu"), 0.25f, 1e-3f);
    EXPECT_NEAR(backend->GainOf("Forest"), 0.25f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(backend->GainOf("Menu"), 0.0f, Tolerance);
    EXPECT_NEAR(backend->GainOf("Forest"), 0.5f, Tolerance);

    Frames(600); // ten seconds later, both are still going, each started only once
    EXPECT_TRUE(menu.IsPlaying());
    EXPECT_TRUE(level.IsPlaying());
    EXPECT_EQ(backend->History().size(), 2u);
    EXPECT_EQ(backend->Voices().size(), 2u);
}

TEST_F(Audio, SourceGoneStopsItsVoicesAndSourceOutlivingTheSystemIsHarmless) {
    {
        AudioSource cues(*system);
        cues.PlayOneShot(MakeClip("Go", 1.0f));
        EXPECT_EQ(backend->Voices().size(), 1u);
    }
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_EQ(system->VoiceCount(), 0u);

    AudioSource orphan(*system, {.clip = MakeClip("Menu", 1.0f)});
    orphan.Play();
    // The backend goes with the system, so from here on only the source is asked. Its calls must
    // do nothing and must not reach into the destroyed system.
    system.reset();
    orphan.Play();
    orphan.PlayOneShot(MakeClip("Go", 1.0f));
    orphan.SetVolume(0.3f);
    EXPECT_FALSE(orphan.IsPlaying());
    EXPECT_EQ(orphan.VoiceCount(), 0u);
}

// Three calls with nothing to sound: no clip set, a null clip and a clip without samples. Together
// they give two warnings and no voice.
TEST_F(Audio, PlayingNothingWarnsAndPlaysNothing) {
    AudioSource cues(*system);
    LogCapture log;
    cues.Play();
    cues.PlayOneShot(nullptr);
    cues.PlayOneShot(MakeClip("Empty", 0.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(system->VoiceCount(), 0u);
}

} // namespace
} // namespace pombel
