#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pombel {

// Every clip the game makes is rendered at this rate, mono.
inline constexpr int AudioSampleRate = 44100;

// A named piece of mono PCM, samples in [-1, 1]. Clips are immutable once
// made and shared (std::shared_ptr<const AudioClip>) between the bank, the
// sources playing them and the backend's buffer cache.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = AudioSampleRate);
    // A clip that knows its length but holds no samples, for runs where
    // nothing is heard: it plays (and ends) like the full clip.
    static AudioClip LengthOnly(std::string name, size_t sampleCount,
                                int sampleRate = AudioSampleRate);

    const std::string& Name() const { return name; }
    // Empty for a length-only clip.
    const std::vector<float>& Samples() const { return samples; }
    bool HasSamples() const { return samples.size() == sampleCount; }
    int SampleRate() const { return sampleRate; }
    size_t SampleCount() const { return sampleCount; }
    float Length() const; // seconds
    // Unique for the life of the process; backends key their buffers by it
    // because a freed clip's address can be reused by a new one.
    uint64_t Id() const { return id; }

    // Writes a 16-bit mono WAV file, for listening to what the synthesizer made.
    bool WriteWav(const std::filesystem::path& file) const;

private:
    std::string name;
    std::vector<float> samples;
    size_t sampleCount;
    int sampleRate;
    uint64_t id;
};

} // namespace pombel
