#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"

namespace pombel {

class AudioSystem;

struct AudioSourceDef {
    std::shared_ptr<const AudioClip> clip = nullptr;
    float volume = 1.0f; // 0..1
    bool loop = false;
    std::string outputGroup = AudioMixer::MasterGroup;
};

// Something that plays clips: its own clip (Play/Stop, optionally looping)
// and any number of overlapping one-shots. A plain object that a component
// owns (the sound manager keeps one for cues and one per music track). It
// may outlive its audio system; it then plays nothing.
class AudioSource {
public:
    explicit AudioSource(AudioSystem& system, AudioSourceDef def = {});
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Swapping the clip stops the old one; Play() starts the new one.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    void SetVolume(float value);
    float Volume() const { return volume; }
    void SetLoop(bool value);
    bool Loop() const { return loop; }
    // An unknown group is refused (with an error) and the source keeps its group.
    bool SetOutputGroup(const std::string& group);
    const std::string& OutputGroup() const { return outputGroup; }

    // Plays the clip from its start, restarting it if it was playing.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    bool IsPlaying() const;
    float Time() const; // seconds into the clip; 0 when stopped

    // Plays `oneShot` once at volume * volumeScale, over whatever already
    // plays. Nothing is queued, limited or cut off.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    size_t VoiceCount() const; // the clip and the one-shots still sounding

private:
    Ref<AudioSystem> system;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    std::string outputGroup;
    VoiceId clipVoice = 0;
};

} // namespace pombel
