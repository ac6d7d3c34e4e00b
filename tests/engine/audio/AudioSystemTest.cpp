/*
 * Runs an AudioSystem inside a World and checks that fades and voices keep following frame time
 * while timeScale is 0. The world owns the system and steps it; the test reads the mixer, the
 * clock and the null backend after 30 frames and again after 60.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pombel {
namespace {

TEST(AudioSystem, WorldDrivesFadesAndVoicesOnUnscaledTimeEvenWhenPaused) {
    World world(7);
    auto made = std::make_unique<NullAudioBackend>();
    // Bound before the pointer is moved away; the backend object itself stays where it is.
    NullAudioBackend& backend = *made;
    AudioSystem& audio = world.AddSystem<AudioSystem>(std::move(made));
    EXPECT_EQ(world.GetSystem<AudioSystem>(), &audio);
    // The parent is Master directly: a slash in the name doesn't call for a Music group, and the
    // gain equals this group's volume.
    audio.Mixer().AddGroup({"Music/Menu", "Master", 0.0f});
    audio.Mixer().AddSnapshot({"Menu", {{"Music/Menu", 1.0f}}});

    AudioSource menu(audio, {.clip = std::make_shared<const AudioClip>(
                                 "Menu", std::vector<float>(AudioSampleRate, 0.1f)),
                             .loop = true,
                             .outputGroup = "Music/Menu"});
    AudioSource cues(audio);
    menu.Play();
    cues.PlayOneShot(
        std::make_shared<const AudioClip>("Go", std::vector<float>(AudioSampleRate / 4, 0.1f)));

    world.time.timeScale = 0.0f; // the round is paused; the music still fades in
    audio.Mixer().TransitionTo("Menu", 1.0f);
    test::StepFrames(world, 30);
    EXPECT_NEAR(audio.Mixer().GroupVolume("Music/Menu"), 0.5f, 1e-3f);
    EXPECT_NEAR(backend.GainOf("Menu"), 0.5f, 1e-3f);
    EXPECT_EQ(backend.CountPlaying("Go"), 0u); // a quarter-second cue ended within the half second
    EXPECT_NEAR(audio.Clock(), 0.5, 1e-4);

    test::StepFrames(world, 30);
    EXPECT_NEAR(audio.Mixer().GroupVolume("Music/Menu"), 1.0f, 1e-4f);
    EXPECT_TRUE(menu.IsPlaying());
}

} // namespace
} // namespace pombel
