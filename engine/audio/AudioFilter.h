#pragma once

namespace pombel {

enum class FilterMode { LowPass, HighPass };

// A two-pole state-variable filter in trapezoidal form: stays stable for any
// cutoff up to Nyquist and under fast sweeps, which the whoosh and horn
// recipes rely on.
class AudioFilter {
public:
    static constexpr float MinCutoff = 10.0f;      // Hz
    static constexpr float MaxCutoffShare = 0.49f; // of the sample rate
    static constexpr float MaxResonance = 0.95f;

    AudioFilter(FilterMode mode, int sampleRate) : mode(mode), sampleRate(sampleRate) {}

    // `resonance` 0 is a flat (Butterworth) response, towards 1 it rings.
    void SetCutoff(float cutoffHz, float resonance = 0.0f);
    float Process(float input) {
        const float v3 = input - s2;
        const float v1 = a1 * s1 + a2 * v3;
        const float v2 = s2 + a2 * s1 + a3 * v3;
        s1 = 2.0f * v1 - s1;
        s2 = 2.0f * v2 - s2;
        return mode == FilterMode::LowPass ? v2 : input - k * v1 - v2;
    }

private:
    FilterMode mode;
    int sampleRate;
    float k = 1.4142f;
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

} // namespace pombel
