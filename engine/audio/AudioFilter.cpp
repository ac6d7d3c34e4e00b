/*
 * Turns a cutoff and a resonance into the filter's coefficients, leaving its running state alone
 * so a sweep carries on from the current signal.
 */
#include "engine/audio/AudioFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pombel {

namespace {
constexpr float ButterworthDamping = std::numbers::sqrt2_v<float>;
constexpr float MinDamping = 0.05f;
} // namespace

void AudioFilter::SetCutoff(float cutoffHz, float resonance) {
    const float cutoff =
        std::clamp(cutoffHz, MinCutoff, MaxCutoffShare * static_cast<float>(sampleRate));
    // The clamp above keeps the angle at or below 0.49 pi, short of pi/2 where tan blows up.
    const float g = std::tan(std::numbers::pi_v<float> * cutoff / static_cast<float>(sampleRate));
    // Resonance 0 gives a damping of 1.414, 0.95 gives about 0.071.
    k = std::max(MinDamping,
                 ButterworthDamping * (1.0f - std::clamp(resonance, 0.0f, MaxResonance)));
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

} // namespace pombel
