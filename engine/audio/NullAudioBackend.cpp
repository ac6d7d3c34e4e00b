/*
 * Keeps a log of every start and a map of the voices now playing, without making any sound.
 * Starting a voice writes to both; later gain and loop changes touch only the map, so the log
 * keeps the starting values.
 */
#include "engine/audio/NullAudioBackend.h"

namespace pombel {

void NullAudioBackend::StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                                  float gain, bool loop) {
    const std::string name = clip ? clip->Name() : std::string();
    history.push_back({name, clock, gain, loop});
    voices[voice] = {name, gain, loop};
    // Runs last, so the callback already finds the new voice in both records.
    if (onStart) onStart(history.back());
}

void NullAudioBackend::SetVoiceGain(VoiceId voice, float gain) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.gain = gain;
}

void NullAudioBackend::SetVoiceLoop(VoiceId voice, bool loop) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.loop = loop;
}

size_t NullAudioBackend::CountPlaying(std::string_view clip) const {
    size_t count = 0;
    for (const auto& [id, voice] : voices)
        count += voice.clip == clip ? 1 : 0;
    return count;
}

float NullAudioBackend::GainOf(std::string_view clip) const {
    for (const auto& [id, voice] : voices) {
        if (voice.clip == clip) return voice.gain;
    }
    return -1.0f;
}

} // namespace pombel
