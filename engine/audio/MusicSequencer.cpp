/*
 * Renders a music track into one loopable clip. Each part is drawn note by note into a scratch
 * buffer as long as the loop, given its echoes, and added to the mix at the part's volume; the
 * finished mix is then scaled to the track's peak. Whatever runs past the end of the loop wraps to
 * its start, so tails and echoes carry over the seam. Noise seeds come from the track name and the
 * note's place in the track, so they repeat from one render to the next.
 */
#include "engine/audio/MusicSequencer.h"

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioOscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pombel {

namespace {

constexpr float ReferencePitch = 440.0f; // A4
constexpr int ReferenceNote = 69;
constexpr float SemitonesPerOctave = 12.0f;
constexpr float CentsPerOctave = 1200.0f;
// exp(-DecayRate) ~ 1%: a note has fallen to its sustain level after `decay` seconds.
constexpr float DecayRate = 4.6f;
// Shortest ramps, so no note starts or stops with a click.
constexpr float MinAttack = 0.002f;
constexpr float MinRelease = 0.005f;
// Echo taps stop once they are this quiet, or after this many repeats.
constexpr float EchoFloor = 0.01f;
constexpr int MaxEchoTaps = 12;
// Pitch bends are recomputed every this many samples (about 5.5 kHz).
constexpr int64_t ControlRateSamples = 8;
constexpr uint64_t SeedPrime = 0x9E3779B97F4A7C15ull;

// Equal temperament: every 12 notes double the frequency, so note 81 gives 440 * 2^(12/12) = 880
// Hz.
float NoteFrequency(int midi) {
    return ReferencePitch *
           std::exp2(static_cast<float>(midi - ReferenceNote) / SemitonesPerOctave);
}

uint64_t NameHash(const std::string& text) {
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

class StepClock {
public:
    StepClock(const MusicTrack& track, int sampleRate)
        : samplesPerStep(track.StepSeconds() * sampleRate), swing(track.swing) {}

    // Off-beat steps (the second of each pair) are pushed late by the swing.
    int64_t SampleOf(int step) const {
        // With a swing of 0.2 and 1000 samples per step, step 3 falls at 3200 while step 2 stays
        // at 2000. Positions are rounded from the step number, not summed, so rounding errors do
        // not build up over the track.
        const double shifted = step + ((step % 2 == 1) ? swing : 0.0);
        return std::llround(shifted * samplesPerStep);
    }
    double SamplesPerStep() const { return samplesPerStep; }

private:
    double samplesPerStep;
    double swing;
};

// Envelope level `t` seconds into a note, before its release.
float HeldLevel(const MusicInstrument& in, float attack, float t) {
    if (t < attack) return t / attack;
    if (in.decay <= 0.0f) return in.sustain;
    return in.sustain + (1.0f - in.sustain) * std::exp(-(t - attack) * DecayRate / in.decay);
}

// Adds one note to `out`, one pass per pitch; the buffer must not be empty, since positions wrap
// by its size.
void RenderNote(const MusicInstrument& in, const MusicNote& note, int64_t start,
                int64_t gateSamples, uint64_t seed, int sampleRate, std::vector<float>& out) {
    const auto loop = static_cast<int64_t>(out.size());
    const float attack = std::max(in.attack, MinAttack);
    const float release = std::max(in.release, MinRelease);
    const auto releaseSamples =
        static_cast<int64_t>(std::lround(release * static_cast<float>(sampleRate)));
    const auto attackSamples = std::min(
        gateSamples, static_cast<int64_t>(std::lround(attack * static_cast<float>(sampleRate))));
    const int64_t total = gateSamples + releaseSamples;
    const float toSeconds = 1.0f / static_cast<float>(sampleRate);
    const float gateLevel = HeldLevel(in, attack, static_cast<float>(gateSamples) * toSeconds);
    // The fall towards the sustain level is exponential: one multiply per sample.
    const float decayFactor = in.decay > 0.0f ? std::exp(-DecayRate * toSeconds / in.decay) : 0.0f;
    const float detuneRatio = std::exp2(in.detune / CentsPerOctave);
    // Dividing by the root of the pitch count keeps chords near the loudness of single notes: with
    // 4 pitches each plays at half level.
    const float chordScale = 1.0f / std::sqrt(static_cast<float>(note.pitches.size()));
    const float amplitude = in.volume * note.velocity * chordScale;
    const bool bends = (in.pitchDrop > 0.0f && in.pitchDropTime > 0.0f) || in.vibratoDepth > 0.0f;

    for (size_t p = 0; p < note.pitches.size(); ++p) {
        AudioOscillator main(seed + p * SeedPrime);
        AudioOscillator doubled(seed + p * SeedPrime + 1);
        AudioFilter lowPass(FilterMode::LowPass, sampleRate);
        AudioFilter highPass(FilterMode::HighPass, sampleRate);
        if (in.lowPass > 0.0f) lowPass.SetCutoff(in.lowPass);
        if (in.highPass > 0.0f) highPass.SetCutoff(in.highPass);
        const float base = NoteFrequency(note.pitches[p]);
        float excess = 1.0f - in.sustain; // level above sustain while decaying
        // In a loop of 1000 samples, a note of 300 starting at 900 fills 900 to 999 and then 0 to
        // 199.
        int64_t index = start % loop;
        float frequency = base;
        for (int64_t j = 0; j < total; ++j) {
            if (bends && j % ControlRateSamples == 0) {
                const float t = static_cast<float>(j) * toSeconds;
                float semitones = 0.0f;
                // The note starts `pitchDrop` semitones high and settles towards its pitch; a drop
                // of 12 starts at twice the base frequency.
                if (in.pitchDrop > 0.0f && in.pitchDropTime > 0.0f)
                    semitones += in.pitchDrop * std::exp(-t / in.pitchDropTime);
                if (in.vibratoDepth > 0.0f) {
                    semitones += in.vibratoDepth *
                                 std::sin(2.0f * std::numbers::pi_v<float> * in.vibratoRate * t);
                }
                frequency = base * std::exp2(semitones / SemitonesPerOctave);
            }
            float value = main.Next(in.wave, frequency, in.duty, sampleRate);
            if (in.detune > 0.0f) {
                value = 0.5f * (value + doubled.Next(in.wave, frequency * detuneRatio, in.duty,
                                                     sampleRate));
            }
            if (in.lowPass > 0.0f) value = lowPass.Process(value);
            if (in.highPass > 0.0f) value = highPass.Process(value);
            // The level is applied after the filters, so their ringing fades out with the note
            // too.
            float level = 0.0f;
            if (j < attackSamples) {
                level = static_cast<float>(j) / static_cast<float>(attackSamples);
            } else if (j < gateSamples) {
                level = in.sustain + excess;
                excess *= decayFactor;
            } else {
                level = gateLevel * (1.0f - static_cast<float>(j - gateSamples) /
                                                static_cast<float>(releaseSamples));
            }
            out[static_cast<size_t>(index)] += value * level * amplitude;
            if (++index == loop) index = 0;
        }
    }
}

// Adds the part's echoes, wrapped like the notes so the loop stays seamless.
void AddEcho(const MusicPart& part, int64_t delay, std::vector<float>& buffer) {
    if (part.echoSteps <= 0 || part.echoMix <= 0.0f || delay <= 0) return;
    // Taps read this copy, so each one repeats the dry part and no tap echoes an earlier one.
    const std::vector<float> dry = buffer;
    const auto loop = static_cast<int64_t>(buffer.size());
    float gain = part.echoMix;
    // A mix of 0.4 with feedback 0.5 gives taps at 0.4, 0.2, 0.1, 0.05, 0.025 and 0.0125; the
    // next, 0.00625, is below the floor. The tap limit ends the loop when feedback is 1 or more.
    for (int tap = 1; tap <= MaxEchoTaps && gain >= EchoFloor; ++tap) {
        const int64_t shift = (delay * tap) % loop;
        for (int64_t i = 0, to = shift; i < loop; ++i) {
            buffer[static_cast<size_t>(to)] += gain * dry[static_cast<size_t>(i)];
            if (++to == loop) to = 0;
        }
        gain *= part.echoFeedback;
    }
}

} // namespace

// Swing is left out: it moves notes but not the end of the loop. The result is at least 1, because
// the renderer takes positions modulo this count.
size_t ComposedSampleCount(const MusicTrack& track, int sampleRate) {
    const StepClock clock(track, sampleRate);
    return static_cast<size_t>(
        std::max<int64_t>(1, std::llround(track.TotalSteps() * clock.SamplesPerStep())));
}

AudioClip ComposeTrack(const MusicTrack& track, int sampleRate) {
    const StepClock clock(track, sampleRate);
    const auto loop = static_cast<int64_t>(ComposedSampleCount(track, sampleRate));
    std::vector<float> mix(static_cast<size_t>(loop), 0.0f);
    std::vector<float> partBuffer(static_cast<size_t>(loop));
    const uint64_t trackSeed = NameHash(track.name);

    for (size_t p = 0; p < track.parts.size(); ++p) {
        const MusicPart& part = track.parts[p];
        const MusicInstrument* instrument = track.FindInstrument(part.instrument);
        if (!instrument) continue; // rejected when the track was read
        std::fill(partBuffer.begin(), partBuffer.end(), 0.0f);
        for (size_t n = 0; n < part.notes.size(); ++n) {
            const MusicNote& note = part.notes[n];
            const int64_t start = clock.SampleOf(note.step);
            // Both ends go through the swing: with 1000 samples per step and a swing of 0.2, a
            // one-step note at step 2 spans 1200 samples and one at step 3 spans 800. A gate of
            // 0.5 then holds them for 600 and 400.
            const int64_t written = clock.SampleOf(note.step + note.length) - start;
            const auto gate =
                static_cast<int64_t>(std::llround(static_cast<double>(written) * instrument->gate));
            const uint64_t seed = trackSeed ^ ((p + 1) * SeedPrime) ^ (n * 0xBF58476D1CE4E5B9ull);
            RenderNote(*instrument, note, start, gate, seed, sampleRate, partBuffer);
        }
        // Echoes go in before the part volume, so they scale with the dry notes.
        AddEcho(part, std::llround(part.echoSteps * clock.SamplesPerStep()), partBuffer);
        for (size_t i = 0; i < mix.size(); ++i)
            mix[i] += partBuffer[i] * part.volume;
    }

    float loudest = 0.0f;
    for (float s : mix)
        loudest = std::max(loudest, std::abs(s));
    // Scales up as well as down: a loudest sample of 2.0 with a peak of 0.8 gives a factor of 0.4.
    // Part volumes therefore only set the balance between parts. A silent mix is left alone, which
    // avoids dividing by 0.
    if (loudest > 0.0f) {
        const float scale = track.peak / loudest;
        for (float& s : mix)
            s *= scale;
    }
    return AudioClip(track.name, std::move(mix), sampleRate);
}

} // namespace pombel
