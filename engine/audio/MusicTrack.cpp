/*
 * Turns one JSON object into a checked MusicTrack, with each part's text bars expanded into notes
 * on the step grid. Data flows top down: ReadMusicTrack reads the grid fields first, then the
 * instruments, then the parts, because a part needs the grid to measure its bars and the
 * instrument list to find its sound. Field errors gather in a JsonFields reader that is tested
 * once an object's fields are read, while note errors come back as plain strings. Callers higher
 * up put the instrument or part at fault in front of the message. The first failure ends the
 * reading and leaves the track partly filled.
 */
#include "engine/audio/MusicTrack.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"

namespace pombel {

namespace {

constexpr int NotesPerOctave = 12;
constexpr int MinOctave = 0;
constexpr int MaxOctave = 8;
constexpr int MaxMidiNote = 127;
constexpr float SoftHitVelocity = 0.6f;
constexpr float FullHitVelocity = 1.0f;

constexpr float MinTempo = 30.0f;
constexpr float MaxTempo = 300.0f;
constexpr int MaxBeatsPerBar = 16;
constexpr int MaxStepsPerBeat = 8;
constexpr int MaxBars = 64;
constexpr float MaxSwing = 0.5f;
constexpr float MaxEnvelopeTime = 10.0f;
constexpr float MaxCutoff = 20000.0f;
constexpr float MaxDetune = 100.0f;   // cents
constexpr float MaxPitchDrop = 48.0f; // semitones
constexpr float MaxVibratoDepth = 12.0f;
constexpr float MaxVibratoRate = 50.0f;
constexpr float MaxPartVolume = 4.0f;
constexpr int MaxTranspose = 48;
constexpr float MaxEchoFeedback = 0.9f;
// Every note, part and instrument is rendered over the whole track: these
// keep a data file from making start-up take minutes.
constexpr size_t MaxChordNotes = 8;
constexpr size_t MaxInstruments = 16;
constexpr size_t MaxParts = 16;

// Semitone of each letter above C.
int LetterSemitone(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        // Lower-case letters land here too, so "c4" is no note; -1 cannot clash with a real
        // semitone, as those run from 0 to 11.
        return -1;
    }
}

// Fills one instrument and, on failure, puts its name in front of the reader's message. The two
// fields that are parsed from text, `wave` and `note`, report their own failures through the same
// reader, so one test at the end covers everything.
bool ReadInstrument(const nlohmann::json& object, MusicInstrument& instrument, std::string& error) {
    JsonFields reader(object);
    reader.String("name", instrument.name);
    if (!reader.Failed() && instrument.name.empty()) reader.Fail("an instrument has no name");
    if (const nlohmann::json* wave = reader.Field("wave")) {
        // The type is tested first because get<std::string>() throws on a JSON value that is not a
        // string; a wrong type thus ends in the same message as an unknown name.
        const auto parsed =
            wave->is_string() ? ParseWaveform(wave->get<std::string>()) : std::nullopt;
        if (parsed) {
            instrument.wave = *parsed;
        } else {
            reader.Fail(fmt::format("unknown wave {}", JsonText::Brief(*wave)));
        }
    }
    reader.Float("duty", instrument.duty, 0.0f, 1.0f);
    reader.Float("attack", instrument.attack, 0.0f, MaxEnvelopeTime);
    reader.Float("decay", instrument.decay, 0.0f, MaxEnvelopeTime);
    reader.Float("sustain", instrument.sustain, 0.0f, 1.0f);
    reader.Float("release", instrument.release, 0.0f, MaxEnvelopeTime);
    reader.Float("gate", instrument.gate, 0.0f, 1.0f);
    reader.Float("volume", instrument.volume, 0.0f, 1.0f);
    reader.Float("detune", instrument.detune, 0.0f, MaxDetune);
    reader.Float("pitchDrop", instrument.pitchDrop, 0.0f, MaxPitchDrop);
    reader.Float("pitchDropTime", instrument.pitchDropTime, 0.0f, MaxEnvelopeTime);
    reader.Float("vibratoDepth", instrument.vibratoDepth, 0.0f, MaxVibratoDepth);
    reader.Float("vibratoRate", instrument.vibratoRate, 0.0f, MaxVibratoRate);
    reader.Float("lowPass", instrument.lowPass, 0.0f, MaxCutoff);
    reader.Float("highPass", instrument.highPass, 0.0f, MaxCutoff);
    if (const nlohmann::json* note = reader.Field("note")) {
        const int midi = note->is_string() ? ParseNoteName(note->get<std::string>()) : -1;
        if (midi < 0) {
            reader.Fail(fmt::format("\"note\" {} is not a note name", JsonText::Brief(*note)));
        } else {
            instrument.note = midi;
        }
    }
    // This takes no list of keys, so it can only go by the fields asked for above: read any new
    // field before this call.
    reader.RejectUnknownKeys();
    if (reader.Failed()) {
        error = fmt::format("instrument \"{}\": {}", instrument.name, reader.Error());
        return false;
    }
    return true;
}

// Splits one bar into its step tokens ("|" only separates beats for reading).
std::vector<std::string> BarTokens(const std::string& bar) {
    std::vector<std::string> tokens;
    std::istringstream in(bar);
    std::string token;
    // Tokens are split at white space, so "C4 . | x -" gives the four tokens C4, ".", x and "-".
    // The "|" has to stand alone; written as "C4|" it stays part of the token, which then fails as
    // a note name.
    while (in >> token) {
        if (token != "|") tokens.push_back(token);
    }
    return tokens;
}

// Turns the part's bars into notes over the whole track.
bool ReadNotes(const MusicTrack& track, const MusicInstrument& instrument, MusicPart& part,
               std::string& error) {
    // The loop below takes the bar number modulo the number of bars, so an empty list must not get
    // past here.
    if (part.bars.empty()) {
        error = "has no bars";
        return false;
    }
    if (static_cast<int>(part.bars.size()) > track.bars) {
        error = fmt::format("has {} bars but the track has only {}", part.bars.size(), track.bars);
        return false;
    }
    std::vector<std::vector<std::string>> bars;
    for (size_t i = 0; i < part.bars.size(); ++i) {
        bars.push_back(BarTokens(part.bars[i]));
        // Every bar is measured before any note is made, which keeps the token index in the loop
        // below within range.
        if (static_cast<int>(bars.back().size()) != track.StepsPerBar()) {
            error = fmt::format("bar {} has {} steps, expected {}", i + 1, bars.back().size(),
                                track.StepsPerBar());
            return false;
        }
    }
    part.notes.clear();
    // True while the latest step sounds a note. It is carried over bar lines, so a bar may begin
    // with "-" to lengthen the last note of the bar before it; the very first step of the track
    // cannot.
    bool holding = false;
    for (int bar = 0; bar < track.bars; ++bar) {
        // Three written bars in a track of eight play in the order 1 2 3 1 2 3 1 2.
        const auto& tokens = bars[static_cast<size_t>(bar) % bars.size()];
        for (int s = 0; s < track.StepsPerBar(); ++s) {
            const std::string& token = tokens[static_cast<size_t>(s)];
            const int step = bar * track.StepsPerBar() + s;
            if (token == "-") {
                if (!holding) {
                    error = fmt::format("bar {} step {} holds a note that was never played",
                                        bar % bars.size() + 1, s + 1);
                    return false;
                }
                // `holding` is only set after a note has been pushed, so back() has a note to
                // lengthen. "C4 - - ." becomes one note of length 3.
                ++part.notes.back().length;
                continue;
            }
            if (token == ".") {
                holding = false;
                continue;
            }
            MusicNote note;
            note.step = step;
            if (token == "x" || token == "X") {
                note.velocity = token == "x" ? SoftHitVelocity : FullHitVelocity;
                note.pitches.push_back(instrument.note);
            } else {
                // "C4+E4+G4" is cut at each plus sign into the pitches 60, 64 and 67, which share
                // one step and one velocity.
                std::istringstream chord(token);
                std::string name;
                while (std::getline(chord, name, '+')) {
                    // Tested before the push, so the eighth note still fits and the ninth is
                    // refused.
                    if (note.pitches.size() == MaxChordNotes) {
                        error = fmt::format("bar {} step {}: a chord has more than {} notes",
                                            bar % bars.size() + 1, s + 1, MaxChordNotes);
                        return false;
                    }
                    const int midi = ParseNoteName(name);
                    if (midi < 0) {
                        error = fmt::format("bar {} step {}: \"{}\" is not a note",
                                            bar % bars.size() + 1, s + 1, token);
                        return false;
                    }
                    note.pitches.push_back(midi);
                }
            }
            // Transposing applies to the hit tokens as well as to named notes. Pitches that leave
            // the MIDI range are held at its edge instead of failing: B8 is 119, and 12 semitones
            // up would be 131, which becomes 127.
            for (int& pitch : note.pitches)
                pitch = std::clamp(pitch + part.transpose, 0, MaxMidiNote);
            part.notes.push_back(std::move(note));
            holding = true;
        }
    }
    return true;
}

// Needs a track whose grid fields and instruments are already read. The part's own fields must all
// pass before ReadNotes runs, since that uses the transpose value and the bars.
bool ReadPart(const nlohmann::json& object, const MusicTrack& track, size_t index, MusicPart& part,
              std::string& error) {
    JsonFields reader(object);
    reader.String("instrument", part.instrument);
    if (const nlohmann::json* bars = reader.Field("bars")) {
        // An empty list passes this test and is refused later by ReadNotes, which has the better
        // message for it.
        const bool texts = bars->is_array() &&
                           std::all_of(bars->begin(), bars->end(),
                                       [](const nlohmann::json& bar) { return bar.is_string(); });
        if (!texts) {
            reader.Fail("\"bars\" must be a list of texts");
        } else {
            for (const auto& bar : *bars)
                part.bars.push_back(bar.get<std::string>());
        }
    }
    reader.Float("volume", part.volume, 0.0f, MaxPartVolume);
    reader.Int("transpose", part.transpose, -MaxTranspose, MaxTranspose);
    // The longest echo delay is one whole loop.
    reader.Int("echoSteps", part.echoSteps, 0, track.TotalSteps());
    reader.Float("echoFeedback", part.echoFeedback, 0.0f, MaxEchoFeedback);
    reader.Float("echoMix", part.echoMix, 0.0f, 1.0f);
    reader.RejectUnknownKeys();
    const std::string label = fmt::format("part {} (\"{}\")", index + 1, part.instrument);
    if (reader.Failed()) {
        error = fmt::format("{}: {}", label, reader.Error());
        return false;
    }
    const MusicInstrument* instrument = track.FindInstrument(part.instrument);
    if (!instrument) {
        error = fmt::format("{}: no instrument named \"{}\"", label, part.instrument);
        return false;
    }
    std::string notesError;
    if (!ReadNotes(track, *instrument, part, notesError)) {
        error = fmt::format("{} {}", label, notesError);
        return false;
    }
    return true;
}

} // namespace

// The pointer leads into the `instruments` vector, so adding an instrument can invalidate it.
// ReadPart may hold one because the list is complete by then.
const MusicInstrument* MusicTrack::FindInstrument(const std::string& instrumentName) const {
    for (const auto& instrument : instruments) {
        if (instrument.name == instrumentName) return &instrument;
    }
    return nullptr;
}

// Accepts a capital letter, an optional "#" or "b", and exactly one octave digit. "F#3" is (3 + 1)
// * 12 + 5 + 1 = 54. An accidental may cross the octave line: "Cb4" is 60 - 1 = 59, the same key
// as B3.
int ParseNoteName(std::string_view text) {
    if (text.size() < 2) return -1;
    const int letter = LetterSemitone(text[0]);
    if (letter < 0) return -1;
    size_t i = 1;
    int accidental = 0;
    if (text[i] == '#') {
        accidental = 1;
        ++i;
    } else if (text[i] == 'b') {
        accidental = -1;
        ++i;
    }
    // The length is compared first, so "C#" stops here before the missing digit is read. The cast
    // is needed because isdigit is undefined for negative char values.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    const int octave = text[i] - '0';
    if (octave < MinOctave || octave > MaxOctave) return -1;
    const int midi = (octave + 1) * NotesPerOctave + letter + accidental;
    return midi >= 0 && midi <= MaxMidiNote ? midi : -1;
}

// Appends to the track's instruments and parts without clearing them, so pass in a fresh track.
bool ReadMusicTrack(const nlohmann::json& object, MusicTrack& track, std::string& error) {
    JsonFields reader(object);
    reader.String("name", track.name);
    if (!reader.Failed() && track.name.empty()) reader.Fail("has no name");
    reader.Float("tempo", track.tempo, MinTempo, MaxTempo);
    reader.Int("beatsPerBar", track.beatsPerBar, 1, MaxBeatsPerBar);
    reader.Int("stepsPerBeat", track.stepsPerBeat, 1, MaxStepsPerBeat);
    reader.Int("bars", track.bars, 1, MaxBars);
    reader.Float("swing", track.swing, 0.0f, MaxSwing);
    reader.Float("peak", track.peak, 0.0f, 1.0f);
    const nlohmann::json* instruments = reader.Field("instruments");
    const nlohmann::json* parts = reader.Field("parts");
    reader.RejectUnknownKeys();
    // Fields that are each in range can still add up to too much: 64 bars of 4 beats at tempo 30
    // last 512 s. The defaults give 128 steps of 0.125 s, or 16 s. Length() divides by the tempo
    // and the steps per beat, so it is only asked for once those were read without failure.
    if (!reader.Failed() && track.Length() > MusicTrack::MaxLength) {
        reader.Fail(
            fmt::format("lasts {:.1f} s, longer than {} s", track.Length(), MusicTrack::MaxLength));
    }
    if (!reader.Failed() && (!instruments || !instruments->is_array()))
        reader.Fail("needs a list of \"instruments\"");
    if (!reader.Failed() && (!parts || !parts->is_array() || parts->empty()))
        reader.Fail("needs a list of \"parts\"");
    // Reaching size() means that the checks above found both lists present, so neither pointer is
    // null here.
    if (!reader.Failed() && instruments->size() > MaxInstruments)
        reader.Fail(fmt::format("has more than {} instruments", MaxInstruments));
    if (!reader.Failed() && parts->size() > MaxParts)
        reader.Fail(fmt::format("has more than {} parts", MaxParts));
    if (reader.Failed()) {
        error = reader.Error();
        return false;
    }
    for (const auto& entry : *instruments) {
        MusicInstrument instrument;
        if (!ReadInstrument(entry, instrument, error)) return false;
        // Looked up before the push, or the instrument would find itself.
        if (track.FindInstrument(instrument.name)) {
            error = fmt::format("instrument \"{}\" is defined twice", instrument.name);
            return false;
        }
        track.instruments.push_back(std::move(instrument));
    }
    for (size_t i = 0; i < parts->size(); ++i) {
        MusicPart part;
        if (!ReadPart((*parts)[i], track, i, part, error)) return false;
        track.parts.push_back(std::move(part));
    }
    return true;
}

} // namespace pombel
