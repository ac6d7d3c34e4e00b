/*
 * Turns a waveform name from data into a Waveform by an exact, case-sensitive search of one small
 * table; an unknown name gives nullopt for the caller to handle.
 */
#include "engine/audio/AudioOscillator.h"

#include <array>
#include <utility>

namespace pombel {

namespace {

constexpr std::array<std::pair<std::string_view, Waveform>, 5> WaveformNames{{
    {"square", Waveform::Square},
    {"saw", Waveform::Saw},
    {"sine", Waveform::Sine},
    {"noise", Waveform::Noise},
    {"triangle", Waveform::Triangle},
}};

} // namespace

std::optional<Waveform> ParseWaveform(std::string_view name) {
    for (const auto& [text, wave] : WaveformNames) {
        if (text == name) return wave;
    }
    return std::nullopt;
}

} // namespace pombel
