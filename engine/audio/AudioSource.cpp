/*
 * Forwards play, stop and mix requests to the audio system, which owns the sounding voices; a
 * source keeps only its settings and the id of its own clip's voice. One-shots are not tracked
 * here, so they are found again by comparing each voice's source pointer. The system is fetched on
 * each call; when it is null, playing does nothing and queries report idle, while volume, loop and
 * clip are still stored.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace pombel {

AudioSource::AudioSource(AudioSystem& system, AudioSourceDef def)
    : system(&system), clip(std::move(def.clip)), volume(std::clamp(def.volume, 0.0f, 1.0f)),
      loop(def.loop), outputGroup(AudioMixer::MasterGroup) {
    // The group is already Master at this point, so a refused name leaves the source there.
    SetOutputGroup(def.outputGroup);
}

AudioSource::~AudioSource() {
    // Voices hold a raw pointer to their source, so none may stay behind.
    if (AudioSystem* audio = system.Get()) audio->StopVoicesOf(*this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    if (value == clip) return;
    if (AudioSystem* audio = system.Get(); audio && clipVoice != 0) audio->StopVoice(clipVoice);
    clipVoice = 0;
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (AudioSystem* audio = system.Get()) audio->RefreshGains(*this);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (AudioSystem* audio = system.Get(); audio && clipVoice != 0)
        audio->SetVoiceLoop(clipVoice, loop);
}

bool AudioSource::SetOutputGroup(const std::string& group) {
    AudioSystem* audio = system.Get();
    if (!audio) return false;
    if (!audio->Mixer().HasGroup(group)) {
        Log::Error("Audio source: no mixer group named \"{}\"; it stays on \"{}\"", group,
                   outputGroup);
        return false;
    }
    outputGroup = group;
    audio->RefreshGains(*this);
    return true;
}

void AudioSource::Play() {
    AudioSystem* audio = system.Get();
    if (!audio) return;
    // Only the clip's own voice restarts; one-shots keep sounding.
    if (clipVoice != 0) audio->StopVoice(clipVoice);
    clipVoice = 0;
    if (!clip) {
        Log::Warning("Audio source: Play() without a clip");
        return;
    }
    // An empty clip gives 0 here, which reads as not playing.
    clipVoice = audio->StartVoice(*this, clip, 1.0f, loop);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = system.Get()) audio->StopVoicesOf(*this);
    clipVoice = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = system.Get();
    // The id stays set after a clip runs out; ids count upward, so a stale one simply finds no
    // voice.
    return audio && clipVoice != 0 && audio->FindVoice(clipVoice);
}

float AudioSource::Time() const {
    const AudioSystem* audio = system.Get();
    const auto* voice = audio && clipVoice != 0 ? audio->FindVoice(clipVoice) : nullptr;
    return voice ? static_cast<float>(voice->position) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    AudioSystem* audio = system.Get();
    if (!audio) return;
    if (!oneShot) {
        Log::Warning("Audio source: PlayOneShot() without a clip");
        return;
    }
    audio->StartVoice(*this, std::move(oneShot), volumeScale, false);
}

size_t AudioSource::VoiceCount() const {
    const AudioSystem* audio = system.Get();
    if (!audio) return 0;
    return static_cast<size_t>(std::count_if(audio->voices.begin(), audio->voices.end(),
                                             [&](const auto& v) { return v.source == this; }));
}

} // namespace pombel
