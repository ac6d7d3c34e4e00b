/*
 * Checks that Synthesize turns a recipe and a seed into repeatable samples of the right length,
 * shape and loudness, and that AudioClip writes them out as a WAV file. The synthesis tests fill
 * in an SfxRecipe, render it and inspect the clip's samples directly, with no audio device
 * involved. The WAV test builds a clip by hand and reads the file back byte by byte.
 */
#include "engine/audio/SfxSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pombel {
namespace {

// Uses noise so that the seed matters, and a swept, resonant low-pass filter so that the filter
// has to be repeatable too.
SfxRecipe NoisyRecipe() {
    SfxRecipe recipe;
    recipe.wave = Waveform::Noise;
    recipe.frequency = 800.0f;
    recipe.slide = -2.0f;
    recipe.lowPassCutoff = 3000.0f;
    recipe.lowPassSweep = 4.0f;
    recipe.lowPassResonance = 0.5f;
    return recipe;
}

TEST(SfxSynth, SameRecipeAndSeedGiveTheSameSamples) {
    const AudioClip a = Synthesize(NoisyRecipe(), 42);
    const AudioClip b = Synthesize(NoisyRecipe(), 42);
    ASSERT_FALSE(a.Samples().empty());
    EXPECT_EQ(a.Samples(), b.Samples());
}

TEST(SfxSynth, OtherSeedOrSlightlyOtherRecipeGivesOtherSamples) {
    const AudioClip base = Synthesize(NoisyRecipe(), 42);
    EXPECT_NE(base.Samples(), Synthesize(NoisyRecipe(), 43).Samples());

    SfxRecipe variant = NoisyRecipe();
    variant.lowPassCutoff = 3100.0f;
    const AudioClip other = Synthesize(variant, 42);
    // The variant leaves the envelope alone, so the lengths must match. The inequality below then
    // comes from the sample values and not from a differing count.
    ASSERT_EQ(other.SampleCount(), base.SampleCount());
    EXPECT_NE(other.Samples(), base.Samples());
}

// One set of envelope times in seconds. The name also becomes the test's suffix, so it may hold
// nothing but letters, digits and underscores.
struct EnvelopeCase {
    const char* name;
    float attack, sustain, decay;
};

void PrintTo(const EnvelopeCase& envelope, std::ostream* out) {
    *out << envelope.name;
}

class SfxEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(SfxEnvelope, LengthIsAttackPlusSustainPlusDecayAndEdgesAreQuiet) {
    const auto& [name, attack, sustain, decay] = GetParam();
    SfxRecipe recipe;
    recipe.attack = attack;
    recipe.sustain = sustain;
    recipe.decay = decay;
    recipe.punch = 1.0f;
    const AudioClip clip = Synthesize(recipe, 1, "Beep");
    EXPECT_EQ(clip.Name(), "Beep");
    EXPECT_EQ(clip.SampleRate(), AudioSampleRate);
    // Rounded to the nearest sample, not cut: the times of NoAttack add up to 0.15 s, and float
    // error just below a whole count must not lose a sample.
    EXPECT_EQ(clip.SampleCount(),
              static_cast<size_t>(std::lround((attack + sustain + decay) * AudioSampleRate)));
    EXPECT_NEAR(clip.Length(), attack + sustain + decay, 1.0f / AudioSampleRate);
    // A square wave at full punch would click at both ends without the de-click ramps.
    EXPECT_EQ(clip.Samples().front(), 0.0f);
    EXPECT_EQ(clip.Samples().back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Recipes, SfxEnvelope,
                         ::testing::Values(EnvelopeCase{"NoAttack", 0.0f, 0.05f, 0.1f},
                                           EnvelopeCase{"NoDecay", 0.02f, 0.3f, 0.0f},
                                           EnvelopeCase{"NoSustain", 0.5f, 0.0f, 0.5f},
                                           EnvelopeCase{"AMillisecondEach", 0.001f, 0.001f,
                                                        0.001f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SfxSynth, AttackRisesAndDecayFallsToSilence) {
    SfxRecipe recipe;
    recipe.wave = Waveform::Square;
    recipe.attack = 0.1f;
    recipe.sustain = 0.1f;
    recipe.decay = 0.1f;
    const AudioClip clip = Synthesize(recipe, 1);
    // Peak level between two times in seconds. The last window ends at 0.3 s, the full length of
    // this clip, so a shorter recipe would need earlier windows.
    const auto window = [&](float from, float to) {
        float peak = 0.0f;
        const auto begin = static_cast<size_t>(from * AudioSampleRate);
        const auto end = static_cast<size_t>(to * AudioSampleRate);
        for (size_t i = begin; i < end; ++i)
            peak = std::max(peak, std::abs(clip.Samples()[i]));
        return peak;
    };
    // The attack lasts 0.1 s, so a straight ramp would be at a fifth of its height by 0.02 s, well
    // under the half allowed here.
    EXPECT_LT(window(0.0f, 0.02f), 0.5f * window(0.1f, 0.2f));
    EXPECT_NEAR(window(0.1f, 0.2f), recipe.volume, 0.05f);
    EXPECT_LT(window(0.28f, 0.3f), 0.2f * window(0.1f, 0.2f));
}

TEST(SfxSynth, LoudRecipesStayWithinFullScale) {
    SfxRecipe recipe;
    recipe.wave = Waveform::Saw;
    recipe.volume = 1.0f;
    recipe.punch = 4.0f;
    recipe.lowPassCutoff = 800.0f;
    recipe.lowPassResonance = 1.0f;
    const AudioClip clip = Synthesize(recipe, 1);
    const auto [lo, hi] = std::minmax_element(clip.Samples().begin(), clip.Samples().end());
    EXPECT_GE(*lo, -1.0f);
    EXPECT_LE(*hi, 1.0f);
    // Keeps the range checks above from passing on a clip that is silent or scaled down to almost
    // nothing.
    EXPECT_GT(*hi, 0.5f);
}

TEST(AudioClip, WritesA16BitMonoWav) {
    const AudioClip clip("Beep", {0.0f, 1.0f, -1.0f, 0.5f});
    const auto file = std::filesystem::path(POMBEL_BINARY_DIR) / "AudioClipTest.wav";
    ASSERT_TRUE(clip.WriteWav(file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    constexpr size_t HeaderBytes = 44;
    // A 44-byte header and two bytes for each of the four samples make 52.
    ASSERT_EQ(bytes.size(), HeaderBytes + 2 * clip.SampleCount());
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    const auto sampleAt = [&](size_t i) {
        // Low byte first. Going through uint8_t stops a byte such as 0xFF from being sign-extended
        // where char is signed: 32767 is stored as FF 7F, and an extended FF would turn the whole
        // value into -1.
        const auto lo = static_cast<uint8_t>(bytes[HeaderBytes + 2 * i]);
        const auto hi = static_cast<uint8_t>(bytes[HeaderBytes + 2 * i + 1]);
        return static_cast<int16_t>(lo | (hi << 8));
    };
    EXPECT_EQ(sampleAt(1), 32767);
    // Full scale is symmetric: -1.0 becomes -32767, and -32768 is not used for it.
    EXPECT_EQ(sampleAt(2), -32767);
    std::filesystem::remove(file);
}

} // namespace
} // namespace pombel
