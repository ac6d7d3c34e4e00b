/*
 * Renders a recipe sample by sample: an oscillator makes the wave, noise is blended in, the
 * optional filters follow, and envelope, volume and edge fades set the level. Oscillator and
 * filters carry state from one sample to the next, so samples must be made in order from the
 * first. Envelope and PitchOctaves depend only on the recipe and the time.
 */
#include "engine/audio/SfxSynth.h"

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioOscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pombel {

namespace {

constexpr float SemitonesPerOctave = 12.0f;
constexpr float MinDuty = 0.02f;
constexpr float MaxDuty = 0.98f;
// Filter coefficients cost a tan() and pitch an exp2(): both follow their
// sweeps at this many samples per update (about 5.5 kHz), fine enough to hear
// as smooth.
constexpr int ControlRateSamples = 8;
// Every clip fades in and out over this many samples so none starts or ends
// with a click, whatever its wave's phase.
constexpr size_t DeclickSamples = 44;

float Envelope(const SfxRecipe& r, float t) {
    // Strict comparisons skip an attack or sustain of 0 before its division; decay needs a test of
    // its own. With punch 0.5 and sustain 0.1 the hold starts at 1.5, passes 1.25 halfway and ends
    // at 1.
    if (t < r.attack) return t / r.attack;
    t -= r.attack;
    if (t < r.sustain) return 1.0f + r.punch * (1.0f - t / r.sustain);
    t -= r.sustain;
    if (r.decay <= 0.0f) return 0.0f;
    return std::max(0.0f, 1.0f - t / r.decay);
}

// Pitch at `t`, in octaves above the start frequency.
float PitchOctaves(const SfxRecipe& r, float t) {
    float local = t;
    if (r.repeatInterval > 0.0f) local = std::fmod(t, r.repeatInterval);
    // The slide's own change is integrated over time: slide 2 with deltaSlide -4 is back at the
    // start pitch after 1 s (2 - 2 = 0).
    float octaves = r.slide * local + 0.5f * r.deltaSlide * local * local;
    float jump = 0.0f;
    for (const SfxArpeggioStep& step : r.arpeggio) {
        if (local < step.time) break;
        // Steps replace each other and do not add up: after steps of 4 and then 7 semitones the
        // pitch sits 7 above the start.
        jump = step.semitones;
    }
    octaves += jump / SemitonesPerOctave;
    if (r.vibratoDepth > 0.0f && r.vibratoRate > 0.0f) {
        // Uses `t`, not `local`, so a repeat does not restart the vibrato.
        octaves += r.vibratoDepth / SemitonesPerOctave *
                   std::sin(2.0f * std::numbers::pi_v<float> * r.vibratoRate * t);
    }
    return octaves;
}

} // namespace

size_t SynthesizedSampleCount(const SfxRecipe& recipe, int sampleRate) {
    const float length = std::clamp(recipe.Length(), 0.0f, SfxRecipe::MaxLength);
    // The default recipe lasts 0.23 s, which is 10143 samples at 44100 Hz.
    return static_cast<size_t>(std::lround(length * static_cast<float>(sampleRate)));
}

AudioClip Synthesize(const SfxRecipe& recipe, uint64_t seed, std::string name, int sampleRate) {
    const size_t count = SynthesizedSampleCount(recipe, sampleRate);
    std::vector<float> samples(count);

    AudioOscillator oscillator(seed);
    AudioFilter lowPass(FilterMode::LowPass, sampleRate);
    AudioFilter highPass(FilterMode::HighPass, sampleRate);
    const bool useLowPass = recipe.lowPassCutoff > 0.0f;
    const bool useHighPass = recipe.highPassCutoff > 0.0f;
    // A recipe that starts below its own floor, say at 20 Hz with a floor of 30, keeps its start
    // pitch.
    const float minFrequency = std::min(recipe.minFrequency, recipe.frequency);
    const float toSeconds = 1.0f / static_cast<float>(sampleRate);
    // At most half the clip, so the two fades cannot overlap. A single sample gives 0, and then
    // neither fade divides by it.
    const size_t declick = std::min(DeclickSamples, count / 2);
    float frequency = recipe.frequency;

    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * toSeconds;
        // Sample 0 passes this test, so the filters have a cutoff before they process anything.
        if (i % ControlRateSamples == 0) {
            if (useLowPass) {
                lowPass.SetCutoff(recipe.lowPassCutoff * std::exp2(recipe.lowPassSweep * t),
                                  recipe.lowPassResonance);
            }
            if (useHighPass)
                highPass.SetCutoff(recipe.highPassCutoff * std::exp2(recipe.highPassSweep * t));
            frequency = std::clamp(recipe.frequency * std::exp2(PitchOctaves(recipe, t)),
                                   minFrequency, SfxRecipe::MaxFrequency);
        }
        const float duty = std::clamp(recipe.duty + recipe.dutySweep * t, MinDuty, MaxDuty);
        float value = oscillator.Next(recipe.wave, frequency, duty, sampleRate);
        // A crossfade: 0.25 keeps three quarters of the wave, 1 leaves noise alone.
        if (recipe.noise > 0.0f) value += (oscillator.White() - value) * recipe.noise;
        if (useLowPass) value = lowPass.Process(value);
        if (useHighPass) value = highPass.Process(value);
        float level = Envelope(recipe, t) * recipe.volume;
        if (i < declick) level *= static_cast<float>(i) / static_cast<float>(declick);
        if (count - i <= declick)
            level *= static_cast<float>(count - 1 - i) / static_cast<float>(declick);
        samples[i] = std::clamp(value * level, -1.0f, 1.0f);
    }
    return AudioClip(std::move(name), std::move(samples), sampleRate);
}

} // namespace pombel
