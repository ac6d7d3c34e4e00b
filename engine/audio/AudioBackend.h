#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace pombel {

// Identifies one playing sound for its whole life; never reused.
using VoiceId = uint64_t;

// Where voices are heard: a sound device, an offline mix or a recorder. The
// audio system decides what plays, at which gain and for how long; the
// backend only turns that into sound. Every call may be made on a backend
// that has no device, which then does nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // True when voices reach an output (a device, a loopback mix, a recorder).
    virtual bool IsValid() const = 0;
    // True when the clips' samples are turned into sound. A recorder or a
    // backend without a device only needs their lengths, so the sound bank
    // can skip making samples nobody hears.
    virtual bool NeedsSamples() const { return IsValid(); }

    virtual void StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float gain,
                            bool loop) = 0;
    virtual void SetVoiceGain(VoiceId voice, float gain) = 0;
    virtual void SetVoiceLoop(VoiceId voice, bool loop) = 0;
    // Silences the voice now.
    virtual void StopVoice(VoiceId voice) = 0;
    // The voice reached the end of its clip: let what is still queued play
    // out, then recycle whatever the voice used.
    virtual void FinishVoice(VoiceId voice) = 0;
    // Once per frame, after the frame's voice changes.
    virtual void Update(float unscaledSeconds) = 0;
};

} // namespace pombel
