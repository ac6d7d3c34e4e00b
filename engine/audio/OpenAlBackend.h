#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace pombel {

// Voices through OpenAL Soft: one AL source per playing voice, taken from a
// pool and given back once the device has played it out, and one AL buffer
// per clip, kept while the clip lives. Create() never fails: without a
// device it logs one warning and the backend stays silent (IsValid() false).
// The loopback variant mixes into memory instead of a sound card, for tests.
class OpenAlBackend final : public AudioBackend {
public:
    // Beyond this many voices at once new ones are dropped (with one warning).
    static constexpr int MaxSources = 128;
    // Sources may be driven above unity gain by a one-shot's volume scale.
    static constexpr float MaxSourceGain = 4.0f;

    // Opens the named device (the system default when empty).
    static std::unique_ptr<OpenAlBackend> Create(const std::string& deviceName = {});
    static bool IsLoopbackAvailable();
    // A device that mixes only when Render() asks it to (stereo float).
    static std::unique_ptr<OpenAlBackend> CreateLoopback(int sampleRate = AudioSampleRate);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;
    // Releases every source, buffer, the context and the device; later calls do nothing.
    void Destroy();

    bool IsValid() const override;
    bool IsLoopback() const;

    void StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float gain,
                    bool loop) override;
    void SetVoiceGain(VoiceId voice, float gain) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void FinishVoice(VoiceId voice) override;
    void Update(float unscaledSeconds) override;

    // Loopback only: mixes the next `frames` frames, left and right interleaved.
    std::vector<float> Render(int frames);

    size_t SourceCount() const; // AL sources made so far
    size_t IdleSourceCount() const;
    size_t BufferCount() const;

private:
    struct Impl;
    OpenAlBackend();
    std::unique_ptr<Impl> impl;
};

} // namespace pombel
