/*
 * Builds mono clips and writes them out as WAV files. Each constructed clip takes its id from one
 * atomic counter, so clips made on different threads still get different ids. A length-only clip
 * goes through the same constructor with no samples and then has its count overwritten; Length
 * uses the count alone, so it answers alike for both kinds.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>

namespace pombel {

namespace {

std::atomic<uint64_t> nextClipId{1};

constexpr float PcmScale = 32767.0f;
constexpr uint16_t WavFormatPcm = 1;
constexpr uint16_t WavBitsPerSample = 16;
constexpr uint16_t WavChannels = 1;
constexpr uint32_t WavFmtChunkSize = 16;
// What the RIFF size counts besides the samples: 4 bytes for "WAVE", 8 + 16 for the fmt chunk and
// 8 for the data chunk's header.
constexpr uint32_t WavHeaderBytesAfterSize = 36;

// WAV fields are little-endian; shifting the bytes out gives that order on any host.
void Put16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.put(static_cast<char>((value >> shift) & 0xff));
}

} // namespace

// The count must read the member, not the parameter of the same name, which has been moved from by
// then.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name(std::move(name)), samples(std::move(samples)), sampleCount(this->samples.size()),
      sampleRate(sampleRate > 0 ? sampleRate : AudioSampleRate), id(nextClipId.fetch_add(1)) {}

AudioClip AudioClip::LengthOnly(std::string name, size_t sampleCount, int sampleRate) {
    AudioClip clip(std::move(name), {}, sampleRate);
    clip.sampleCount = sampleCount;
    return clip;
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(sampleCount) / sampleRate);
}

bool AudioClip::WriteWav(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        Log::Error("Cannot write the clip \"{}\" to {}", name, file.string());
        return false;
    }
    const uint32_t bytesPerSample = WavBitsPerSample / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    out.write("RIFF", 4);
    Put32(out, WavHeaderBytesAfterSize + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, WavFmtChunkSize);
    Put16(out, WavFormatPcm);
    Put16(out, WavChannels);
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate) * bytesPerSample * WavChannels);
    Put16(out, static_cast<uint16_t>(bytesPerSample * WavChannels));
    Put16(out, WavBitsPerSample);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the scaled value within -32767 to 32767, so the cast to 16 bits
        // can't wrap. A sample of 0.5 scales to 16383.5 and is stored as 16384.
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * PcmScale))));
    }
    if (!out) {
        Log::Error("Cannot write the clip \"{}\" to {}", name, file.string());
        return false;
    }
    return true;
}

} // namespace pombel
