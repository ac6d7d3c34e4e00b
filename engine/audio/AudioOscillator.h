#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "engine/core/Random.h"

namespace pombel {

enum class Waveform { Square, Saw, Sine, Noise, Triangle };

// "square", "saw", "sine", "noise", "triangle" (the names the data files use).
std::optional<Waveform> ParseWaveform(std::string_view name);

// One band-limited oscillator. Square and saw use polynomial step
// corrections so high notes do not alias into a harsh buzz. Noise is
// sample-and-hold: it draws a new value NoiseStepsPerCycle times per cycle,
// so its pitch colors it (low = rumble, high = hiss). Next() is inline:
// the synthesizer and sequencer call it for every sample they make.
class AudioOscillator {
public:
    static constexpr int NoiseStepsPerCycle = 16;
    static constexpr float MinDuty = 0.01f;
    static constexpr float MaxDuty = 0.99f;

    explicit AudioOscillator(uint64_t noiseSeed = 1) : random(noiseSeed) {}

    // Next sample in [-1, 1] at `frequency` Hz; `duty` is the square's high share.
    float Next(Waveform wave, float frequency, float duty, int sampleRate) {
        const double dt = std::clamp(static_cast<double>(frequency) / sampleRate, 0.0, 0.5);
        const double t = phase;
        float value = 0.0f;
        switch (wave) {
        case Waveform::Square: {
            const double d = std::clamp(duty, MinDuty, MaxDuty);
            double fall = t - d;
            if (fall < 0.0) fall += 1.0;
            value = (t < d ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(fall, dt);
            break;
        }
        case Waveform::Saw:
            value = static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt);
            break;
        case Waveform::Sine:
            value = UnitSine(t);
            break;
        case Waveform::Triangle: {
            // Shifted a quarter cycle so the wave starts at 0, like the sine.
            double u = t + 0.25;
            if (u >= 1.0) u -= 1.0;
            value = static_cast<float>(4.0 * std::abs(u - 0.5) - 1.0);
            break;
        }
        case Waveform::Noise: {
            const int step = static_cast<int>(t * NoiseStepsPerCycle);
            if (step != noiseStep) {
                noiseStep = step;
                held = random.Range(-1.0f, 1.0f);
            }
            value = held;
            break;
        }
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            noiseStep = -1;
        }
        return value;
    }

    // A plain white noise sample in [-1, 1], independent of the phase.
    float White() { return random.Range(-1.0f, 1.0f); }

    // sin(2 pi t) for t in [0, 1): folded onto a quarter wave and evaluated by
    // its odd series to the ninth power (error below 4e-6), far cheaper than std::sin.
    static float UnitSine(double t) {
        double x = t < 0.5 ? t : t - 1.0; // [-0.5, 0.5)
        if (x > 0.25) {
            x = 0.5 - x;
        } else if (x < -0.25) {
            x = -0.5 - x;
        }
        const double a = 2.0 * std::numbers::pi * x; // [-pi/2, pi/2]
        const double a2 = a * a;
        return static_cast<float>(
            a * (1.0 + a2 * (-1.0 / 6 + a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 / 362880)))));
    }

private:
    // Correction for a unit step at phase 0, spread over one sample either side.
    static float PolyBlep(double t, double dt) {
        if (t < dt) {
            const double x = t / dt;
            return static_cast<float>(x + x - x * x - 1.0);
        }
        if (t > 1.0 - dt) {
            const double x = (t - 1.0) / dt;
            return static_cast<float>(x * x + x + x + 1.0);
        }
        return 0.0f;
    }

    double phase = 0.0;
    float held = 0.0f;
    int noiseStep = -1;
    Random random;
};

} // namespace pombel
