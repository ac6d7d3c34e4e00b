/*
 * Keeps the list of sounding voices and mirrors it into the backend: starts, stops, loop changes
 * and gains go there, while positions are counted here to decide when a voice is over. Each step
 * moves the mixer first, then the voices, then the backend, so gains reflect the fades of that
 * same step. Removal moves the last voice into the gap, so hold an id, not an index or pointer,
 * across calls.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace pombel {

// Within the initializer `backend` means the parameter, not the member.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (const Voice& voice : voices)
        backend->StopVoice(voice.id);
}

void AudioSystem::Update(World& world) {
    Advance(world.time.unscaledDeltaTime);
}

void AudioSystem::Advance(float unscaledSeconds) {
    const float step = std::max(unscaledSeconds, 0.0f);
    clock += step;
    mixer.Advance(step);
    // Swap-remove keeps the list compact; finished slots are reused by the next voices.
    for (size_t i = 0; i < voices.size();) {
        Voice& voice = voices[i];
        const double length = voice.clip->Length();
        voice.position += step;
        if (voice.position >= length && !voice.loop) {
            backend->FinishVoice(voice.id);
            voice = std::move(voices.back());
            voices.pop_back();
            // `i` stays put, because the voice moved into this slot has not been advanced yet.
            continue;
        }
        // The remainder keeps the overshoot, even across several loops: a 2 s clip at 1.9 s
        // stepped by 4.3 s reaches 6.2 s and goes on from 0.2 s.
        if (voice.position >= length) voice.position = std::fmod(voice.position, length);
        const float gain = GainOf(voice);
        // sentGain changes only when a gain is sent, so the small steps of a slow fade add up
        // until they pass the epsilon.
        if (std::abs(gain - voice.sentGain) > GainEpsilon) {
            backend->SetVoiceGain(voice.id, gain);
            voice.sentGain = gain;
        }
        ++i;
    }
    backend->Update(step);
}

VoiceId AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                                float volumeScale, bool loop) {
    Voice voice;
    // Ids start at 1, leaving 0 free to mean no voice.
    voice.id = nextVoice++;
    voice.source = &source;
    voice.clip = std::move(clip);
    voice.volumeScale = std::max(volumeScale, 0.0f);
    voice.loop = loop;
    voice.sentGain = GainOf(voice);
    // An empty clip has nothing to play; it is over as soon as it starts.
    if (voice.clip->SampleCount() == 0) return 0;
    backend->StartVoice(voice.id, voice.clip, voice.sentGain, voice.loop);
    voices.push_back(std::move(voice));
    return voices.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    const auto it =
        std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices.end()) return;
    backend->StopVoice(id);
    *it = std::move(voices.back());
    voices.pop_back();
}

void AudioSystem::StopVoicesOf(const AudioSource& source) {
    for (size_t i = 0; i < voices.size();) {
        if (voices[i].source != &source) {
            ++i;
            continue;
        }
        backend->StopVoice(voices[i].id);
        voices[i] = std::move(voices.back());
        voices.pop_back();
    }
}

void AudioSystem::SetVoiceLoop(VoiceId id, bool loop) {
    for (Voice& voice : voices) {
        if (voice.id != id) continue;
        voice.loop = loop;
        backend->SetVoiceLoop(id, loop);
        return;
    }
}

void AudioSystem::RefreshGains(const AudioSource& source) {
    for (Voice& voice : voices) {
        if (voice.source != &source) continue;
        // No epsilon here: a change made on the source is sent at once, also between steps.
        voice.sentGain = GainOf(voice);
        backend->SetVoiceGain(voice.id, voice.sentGain);
    }
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
    for (const Voice& voice : voices) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

float AudioSystem::GainOf(const Voice& voice) const {
    return voice.source->Volume() * voice.volumeScale *
           mixer.EffectiveVolume(voice.source->OutputGroup());
}

} // namespace pombel
