/*
 * Fills an SfxRecipe from one JSON object, holding each number to a fixed range. ReadSfxRecipe
 * works on the recipe it is given, so a field absent from the data keeps the value the caller put
 * there, be it a default or one copied from another recipe. Problems go to the reader and are not
 * returned: the caller must ask Failed() before using the result, which may be partly overwritten.
 * The checks on the whole envelope come last, since they need all three of its times.
 */
#include "engine/audio/SfxRecipe.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"

namespace pombel {

namespace {
constexpr float MaxSlide = 40.0f;        // octaves per second
constexpr float MaxDeltaSlide = 400.0f;  // octaves per second squared
constexpr float MaxVibratoDepth = 24.0f; // semitones
constexpr float MaxVibratoRate = 100.0f; // Hz
constexpr float MaxDutySweep = 10.0f;    // per second
constexpr float MaxArpeggio = 48.0f;     // semitones
constexpr float MaxPunch = 4.0f;
constexpr float MaxVolume = 1.0f;
void ReadArpeggio(JsonFields& reader, SfxRecipe& recipe) {
    // Builds the list aside and moves it in only once every pair has passed, so a bad pair leaves
    // the recipe's former steps in place. An empty list is valid and removes steps the recipe
    // already had.
    const nlohmann::json* field = reader.Field("arpeggio");
    if (!field) return;
    const std::string shape =
        "\"arpeggio\" must be a list of [time, semitones] pairs in time order";
    if (!field->is_array() || field->size() > SfxRecipe::MaxArpeggioSteps) {
        reader.Fail(fmt::format("{}, at most {}", shape, SfxRecipe::MaxArpeggioSteps));
        return;
    }
    std::vector<SfxArpeggioStep> steps;
    for (const auto& pair : *field) {
        if (!pair.is_array() || pair.size() != 2) {
            reader.Fail(shape);
            return;
        }
        const auto time = JsonFields::ToFloat(pair[0], 0.0f, SfxRecipe::MaxLength);
        const auto semitones = JsonFields::ToFloat(pair[1], -MaxArpeggio, MaxArpeggio);
        // Times must rise strictly: [[0.1, 4], [0.1, 7]] fails at its second pair. The synth stops
        // at the first step that lies ahead of the current time, so it relies on this order.
        if (!time || !semitones || (!steps.empty() && !(*time > steps.back().time))) {
            reader.Fail(shape);
            return;
        }
        steps.push_back({*time, *semitones});
    }
    recipe.arpeggio = std::move(steps);
}

} // namespace

void ReadSfxRecipe(JsonFields& reader, SfxRecipe& recipe) {
    if (const nlohmann::json* wave = reader.Field("wave")) {
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        const auto parsed =
            wave->is_string() ? ParseWaveform(wave->get<std::string>()) : std::nullopt;
        if (parsed) {
            recipe.wave = *parsed;
        } else {
            reader.Fail(fmt::format("unknown wave {} (square, saw, sine, noise or triangle)",
                                    JsonText::Brief(*wave)));
        }
    }
    const float maxLength = SfxRecipe::MaxLength;
    const float maxFrequency = SfxRecipe::MaxFrequency;
    reader.Float("noise", recipe.noise, 0.0f, 1.0f);
    reader.Float("attack", recipe.attack, 0.0f, maxLength);
    reader.Float("sustain", recipe.sustain, 0.0f, maxLength);
    reader.Float("punch", recipe.punch, 0.0f, MaxPunch);
    reader.Float("decay", recipe.decay, 0.0f, maxLength);
    // The lower limit is 1 and not 0 because the synth bends pitch by multiplying, and a start of
    // 0 could not be moved.
    reader.Float("frequency", recipe.frequency, 1.0f, maxFrequency);
    reader.Float("minFrequency", recipe.minFrequency, 1.0f, maxFrequency);
    reader.Float("slide", recipe.slide, -MaxSlide, MaxSlide);
    reader.Float("deltaSlide", recipe.deltaSlide, -MaxDeltaSlide, MaxDeltaSlide);
    reader.Float("vibratoDepth", recipe.vibratoDepth, 0.0f, MaxVibratoDepth);
    reader.Float("vibratoRate", recipe.vibratoRate, 0.0f, MaxVibratoRate);
    reader.Float("duty", recipe.duty, 0.0f, 1.0f);
    reader.Float("dutySweep", recipe.dutySweep, -MaxDutySweep, MaxDutySweep);
    ReadArpeggio(reader, recipe);
    reader.Float("repeatInterval", recipe.repeatInterval, 0.0f, maxLength);
    reader.Float("lowPassCutoff", recipe.lowPassCutoff, 0.0f, maxFrequency);
    reader.Float("lowPassSweep", recipe.lowPassSweep, -MaxSlide, MaxSlide);
    reader.Float("lowPassResonance", recipe.lowPassResonance, 0.0f, 1.0f);
    reader.Float("highPassCutoff", recipe.highPassCutoff, 0.0f, maxFrequency);
    reader.Float("highPassSweep", recipe.highPassSweep, -MaxSlide, MaxSlide);
    reader.Float("volume", recipe.volume, 0.0f, MaxVolume);
    if (!reader.Failed() && recipe.Length() <= 0.0f) reader.Fail("the envelope has no length");
    // Each time can pass its own limit while the sum does not: attack 6, sustain 3 and decay 2
    // make 11 s, over the limit of 10.
    if (!reader.Failed() && recipe.Length() > maxLength) {
        reader.Fail(
            fmt::format("the envelope lasts {} s, longer than {} s", recipe.Length(), maxLength));
    }
}

} // namespace pombel
