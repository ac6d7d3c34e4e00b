#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace pombel {

class AudioSource;

// Plays the voices of every AudioSource through one mixer and one backend.
// The world advances it each frame by unscaled time, so music fades and
// sound effects go on while the game is paused (time scale 0). Tests may
// drive it with Advance() alone.
class AudioSystem final : public System, public Trackable {
public:
    // After gameplay systems, so the frame's new sounds and fades are heard together.
    static constexpr int UpdateOrder = 1000;
    // Gains that differ by less than this are not re-sent to the backend.
    static constexpr float GainEpsilon = 1e-4f;

    // Without a backend the system records into a NullAudioBackend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    int Order() const override { return UpdateOrder; }
    void Update(World& world) override;
    // Runs mixer transitions, moves every voice on by `unscaledSeconds`,
    // recycles the voices that reached their end and refreshes the gains.
    void Advance(float unscaledSeconds);

    AudioMixer& Mixer() { return mixer; }
    const AudioMixer& Mixer() const { return mixer; }
    AudioBackend& Backend() { return *backend; }
    size_t VoiceCount() const { return voices.size(); }
    double Clock() const { return clock; } // unscaled seconds advanced so far

private:
    friend class AudioSource;

    struct Voice {
        VoiceId id = 0;
        AudioSource* source = nullptr; // a source removes its voices before it goes
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        bool loop = false;
        double position = 0.0; // seconds into the clip
        float sentGain = 0.0f;
    };

    VoiceId StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                       float volumeScale, bool loop);
    void StopVoice(VoiceId id);
    void StopVoicesOf(const AudioSource& source);
    void SetVoiceLoop(VoiceId id, bool loop);
    void RefreshGains(const AudioSource& source);
    const Voice* FindVoice(VoiceId id) const;
    float GainOf(const Voice& voice) const;

    std::unique_ptr<AudioBackend> backend;
    AudioMixer mixer;
    std::vector<Voice> voices;
    VoiceId nextVoice = 1;
    double clock = 0.0;
};

} // namespace pombel
