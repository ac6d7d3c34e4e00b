#pragma once

#include <vector>

#include "engine/audio/AudioOscillator.h"

namespace pombel {

class JsonFields;

// From `time` seconds on, the pitch sits `semitones` above the start pitch.
struct SfxArpeggioStep {
    float time = 0.0f;
    float semitones = 0.0f;
};

// How one sound effect is made. Times are seconds, frequencies Hz, slides
// octaves per second. The defaults are a short plain square beep; a data
// entry only names what differs. The sound lasts attack + sustain + decay.
struct SfxRecipe {
    static constexpr float MaxLength = 10.0f; // seconds, whole envelope
    static constexpr float MaxFrequency = 20000.0f;
    static constexpr size_t MaxArpeggioSteps = 8;

    Waveform wave = Waveform::Square;
    float noise = 0.0f; // share of white noise layered over the wave, 0..1

    // Envelope: linear rise, hold (louder by `punch` at its start, fading to
    // the plain level by its end), linear fall.
    float attack = 0.0f;
    float sustain = 0.08f;
    float punch = 0.0f;
    float decay = 0.15f;

    // Pitch: `frequency` at the start, sliding by `slide` octaves per second
    // while `deltaSlide` changes the slide; never below `minFrequency`.
    float frequency = 440.0f;
    float minFrequency = 30.0f;
    float slide = 0.0f;
    float deltaSlide = 0.0f;
    float vibratoDepth = 0.0f; // semitones either way
    float vibratoRate = 0.0f;  // Hz

    // Square pulse width (share of the cycle spent high) and its drift per second.
    float duty = 0.5f;
    float dutySweep = 0.0f;

    // Pitch jumps at given times (a coin's two notes, a fanfare's climb), in
    // time order; the data writes them as [[time, semitones], ...].
    std::vector<SfxArpeggioStep> arpeggio;
    // Restarts the pitch (start frequency, slide, arpeggio) every interval (0: never).
    float repeatInterval = 0.0f;

    // Filters; a cutoff of 0 switches the filter off. Sweeps are octaves per second.
    float lowPassCutoff = 0.0f;
    float lowPassSweep = 0.0f;
    float lowPassResonance = 0.0f;
    float highPassCutoff = 0.0f;
    float highPassSweep = 0.0f;

    float volume = 0.5f;

    float Length() const { return attack + sustain + decay; }
};

// Overwrites the fields present in the reader's object; reports problems
// (unknown wave, value out of range) through the reader.
void ReadSfxRecipe(JsonFields& reader, SfxRecipe& recipe);

} // namespace pombel
