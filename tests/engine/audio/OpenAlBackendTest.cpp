/*
 * Checks the OpenAL backend through AudioSystem and AudioSource, first with a device name that
 * cannot be opened, then on a loopback device whose mix is read back as samples. The loopback
 * tests advance the game by a frame, render the same stretch of audio and judge it by its peak.
 * They also count the backend's sources and buffers to see that finished sounds give them up.
 * Where no loopback device can be had, they are skipped, not failed.
 */
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pombel {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int FrameSamples = AudioSampleRate / 60;

std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds,
                                      float frequency = 440.0f) {
    // The count is cut to whole samples. The wave starts at phase zero and peaks at 0.5, so two
    // copies started together peak near 1.0 before any gain.
    std::vector<float> samples(static_cast<size_t>(seconds * AudioSampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * frequency *
                                     static_cast<float>(i) / AudioSampleRate);
    }
    return std::make_shared<const AudioClip>(name, std::move(samples));
}

float Peak(const std::vector<float>& mix) {
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(OpenAlBackend, NoDeviceGivesOneWarningAndSilence) {
    LogCapture log;
    auto made = OpenAlBackend::Create("pombel-no-such-device");
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->IsValid());
    AudioSystem system(std::move(made));
    AudioSource source(system, {.clip = Tone("Menu", 0.5f), .loop = true});
    source.Play();
    source.PlayOneShot(Tone("Go", 0.1f));
    // Thirty frames make 0.5 s, the full length of the clip, so it takes the loop flag to keep the
    // source playing at the check below.
    for (int i = 0; i < 30; ++i)
        system.Advance(Frame);
    EXPECT_TRUE(source.IsPlaying()); // the game's view of playback goes on
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "without sound"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenAlBackend::IsLoopbackAvailable())
            GTEST_SKIP() << "OpenAL loopback device not available";
        auto made = OpenAlBackend::CreateLoopback();
        if (!made->IsLoopback()) GTEST_SKIP() << "OpenAL loopback device cannot start";
        // The raw pointer has to be taken before the move, after which the system owns the
        // backend. It is valid for as long as system lives.
        backend = made.get();
        system = std::make_unique<AudioSystem>(std::move(made));
        system->Mixer().AddGroup({"Sfx"});
    }

    // One frame of the game, then one frame of the device's mix.
    std::vector<float> Frames(int count) {
        std::vector<float> mixed;
        for (int i = 0; i < count; ++i) {
            system->Advance(Frame);
            const std::vector<float> part = backend->Render(FrameSamples);
            mixed.insert(mixed.end(), part.begin(), part.end());
        }
        return mixed;
    }

    OpenAlBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> system;
};

TEST_F(Loopback, MixesPlayingVoicesAtTheirGain) {
    EXPECT_LT(Peak(backend->Render(FrameSamples)), 1e-6f);
    AudioSource cues(*system, {.outputGroup = "Sfx"});
    cues.PlayOneShot(Tone("Tone", 0.5f));
    const float full = Peak(Frames(10));
    EXPECT_GT(full, 0.2f);

    system->Mixer().SetGroupVolume("Sfx", 0.5f);
    Frames(2); // let the new gain settle into the mix
    // This ends 22 frames after the start, about 0.37 s into a 0.5 s tone, so the drop comes from
    // the group volume and not from the clip running out.
    const float half = Peak(Frames(10));
    EXPECT_NEAR(half / full, 0.5f, 0.05f);

    cues.Stop();
    Frames(2);
    EXPECT_LT(Peak(Frames(5)), 1e-6f);
}

TEST_F(Loopback, OverlappingOneShotsAddUp) {
    AudioSource cues(*system);
    const auto tone = Tone("Tone", 0.5f);
    cues.PlayOneShot(tone);
    const float one = Peak(Frames(10));
    cues.Stop();
    Frames(2);
    cues.PlayOneShot(tone);
    cues.PlayOneShot(tone); // same frame, same phase: twice as loud
    EXPECT_NEAR(Peak(Frames(10)) / one, 2.0f, 0.1f);
}

TEST_F(Loopback, FinishedVoicesGiveTheirSourcesBack) {
    AudioSource cues(*system);
    const auto blip = Tone("Blip", 0.05f, 880.0f);
    for (int round = 0; round < 10; ++round) {
        // A blip of 0.05 s lasts 3 frames and a round runs 6, so one round is over before the next
        // begins. Forty sounds in all then have to fit in 8 sources.
        for (int i = 0; i < 4; ++i)
            cues.PlayOneShot(blip);
        Frames(6);
    }
    EXPECT_EQ(system->VoiceCount(), 0u);
    EXPECT_LE(backend->SourceCount(), 8u); // reused, not one per sound ever played
    EXPECT_EQ(backend->IdleSourceCount(), backend->SourceCount());
    EXPECT_LT(Peak(Frames(3)), 1e-6f);
}

TEST_F(Loopback, BuffersOfReleasedClipsAreFreed) {
    AudioSource cues(*system);
    auto clip = Tone("Temporary", 0.05f);
    cues.PlayOneShot(clip);
    EXPECT_EQ(backend->BufferCount(), 1u);
    // Drops the test's own reference while the sound is still playing. Six frames, 0.1 s, outlast
    // the 0.05 s clip, after which its buffer must be gone.
    clip.reset();
    Frames(6);
    EXPECT_EQ(backend->BufferCount(), 0u);
}

} // namespace
} // namespace pombel
