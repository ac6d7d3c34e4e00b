#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioOscillator.h"

namespace pombel {

// A sound the sequencer plays notes with: one oscillator (optionally doubled
// and detuned), an envelope, filters and an optional pitch drop for drums.
// Times are seconds; `sustain` is a level.
struct MusicInstrument {
    std::string name;
    Waveform wave = Waveform::Square;
    float duty = 0.5f;
    float attack = 0.005f;
    float decay = 0.2f;   // time to fall from the peak towards `sustain`
    float sustain = 0.6f; // level held while the note lasts
    float release = 0.08f;
    float gate = 0.9f; // share of the written length the note is held
    float volume = 0.3f;
    float detune = 0.0f;    // cents; a second oscillator this far sharp thickens the sound
    float pitchDrop = 0.0f; // semitones the pitch starts above the note (kicks, toms)
    float pitchDropTime = 0.05f;
    float vibratoDepth = 0.0f; // semitones
    float vibratoRate = 5.0f;  // Hz
    float lowPass = 0.0f;      // cutoff Hz, 0 = off
    float highPass = 0.0f;     // cutoff Hz, 0 = off
    int note = 60;             // MIDI note of the hit tokens "x" and "X"
};

// One note (or chord) on the step grid.
struct MusicNote {
    int step = 0;
    int length = 1;           // steps
    std::vector<int> pitches; // MIDI note numbers
    float velocity = 1.0f;
};

// One voice of the arrangement. `bars` hold one text per bar, one token per
// step: a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (soft hit) or
// "X" (full hit) on the instrument's own note, "-" to hold the previous note
// and "." for silence; "|" may separate beats for reading. Bars repeat in
// order until the track is full.
struct MusicPart {
    std::string instrument;
    std::vector<std::string> bars;
    float volume = 1.0f;
    int transpose = 0; // semitones
    int echoSteps = 0; // echo delay on the step grid, 0 = no echo
    float echoFeedback = 0.35f;
    float echoMix = 0.4f;

    std::vector<MusicNote> notes; // filled from `bars` when the track is read
};

// A looping piece of music on a step grid.
struct MusicTrack {
    static constexpr float MaxLength = 60.0f; // seconds

    std::string name;
    float tempo = 120.0f; // beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 8;
    float swing = 0.0f; // share of a step the off-beat steps are pushed late
    float peak = 0.8f;  // the loudest sample after mixing
    std::vector<MusicInstrument> instruments;
    std::vector<MusicPart> parts;

    int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    int TotalSteps() const { return StepsPerBar() * bars; }
    double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    double Length() const { return TotalSteps() * StepSeconds(); }
    const MusicInstrument* FindInstrument(const std::string& instrumentName) const;
};

// Reads one track from its JSON object. On failure returns false and sets
// `error` to a message naming the part, bar or field at fault.
bool ReadMusicTrack(const nlohmann::json& object, MusicTrack& track, std::string& error);

// "C4" -> 60, "A4" -> 69, "F#3" -> 54, "Bb2" -> 46; -1 when not a note.
int ParseNoteName(std::string_view text);

} // namespace pombel
