#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace pombel {

// A backend without a device that records what was played, for tests and
// headless runs. Its clock is the sum of the Update() steps it was given.
class NullAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        double time = 0.0; // backend clock when the voice started
        float volume = 0.0f;
        bool loop = false;
    };
    struct Voice {
        std::string clip;
        float gain = 0.0f;
        bool loop = false;
    };

    bool IsValid() const override { return true; }
    bool NeedsSamples() const override { return false; }
    void StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float gain,
                    bool loop) override;
    void SetVoiceGain(VoiceId voice, float gain) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    void StopVoice(VoiceId voice) override { voices.erase(voice); }
    void FinishVoice(VoiceId voice) override { voices.erase(voice); }
    void Update(float unscaledSeconds) override { clock += unscaledSeconds; }

    // Called as each voice starts (tests that pin what happens around a cue).
    std::function<void(const Played&)> onStart;

    // Every voice ever started, in order.
    const std::vector<Played>& History() const { return history; }
    void ClearHistory() { history.clear(); }
    // The voices sounding now.
    const std::map<VoiceId, Voice>& Voices() const { return voices; }
    size_t CountPlaying(std::string_view clip) const;
    // The gain of the first voice playing that clip; -1 when none plays it.
    float GainOf(std::string_view clip) const;
    double Clock() const { return clock; }

private:
    std::vector<Played> history;
    std::map<VoiceId, Voice> voices;
    double clock = 0.0;
};

} // namespace pombel
