/*
 * Plays clips through OpenAL, either on a sound device or on a loopback device whose mix is
 * fetched with Render. StartVoice pairs a cached buffer holding the clip's samples with a source
 * from a limited pool. The source goes back to the pool at once on StopVoice, or after its sound
 * has run out on FinishVoice. Update must be called regularly, as it collects run-out sources and
 * deletes buffers no longer needed. If opening fails, the object still exists but is not valid,
 * and its playback calls do nothing.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pombel {

namespace {

constexpr const char* LoopbackExtension = "ALC_SOFT_loopback";
constexpr float PcmScale = 32767.0f;
constexpr int LoopbackChannels = 2;

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes before scaling because a mix above 1.0 would not fit in 16 bits. Full
        // scale maps to 32767 and -32767, and 0.5 becomes 16384 after rounding.
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * PcmScale));
    }
    return pcm;
}

} // namespace

// Holds all OpenAL state. A source moves from `idle` to `voices`, and from there back to `idle`,
// either directly or by way of `draining`; `sources` lists them all for the final clean-up.
struct OpenAlBackend::Impl {
    struct Playing {
        ALuint source = 0;
        uint64_t clip = 0;
    };
    struct Buffer {
        // Weak, so the cache does not keep a clip alive; its expiry tells PruneBuffers that the
        // buffer may go.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<ALuint> sources; // every source made
    std::vector<ALuint> idle;
    std::unordered_map<VoiceId, Playing> voices;
    std::vector<Playing> draining; // finished voices still playing out their last samples
    std::unordered_map<uint64_t, Buffer> buffers;
    bool warnedFull = false;

    bool Valid() const { return context != nullptr; }

    // The AL context is process-wide state; make ours current before any AL call.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    void Release(ALuint source) {
        // The order matters: OpenAL refuses to change the buffer of a playing source, and refuses
        // to delete a buffer that is still attached to one.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idle.push_back(source);
    }

    bool IsSounding(ALuint source) const {
        // If the query fails, this starting value makes the source count as silent, so it can be
        // reclaimed.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void ReclaimDrained() {
        for (size_t i = 0; i < draining.size();) {
            if (IsSounding(draining[i].source)) {
                ++i;
                continue;
            }
            Release(draining[i].source);
            // The last entry fills the gap and `i` stays put, so the moved entry is tested next:
            // with A, B, C and A finished, the list becomes C, B and C is looked at.
            draining[i] = draining.back();
            draining.pop_back();
        }
    }

    // Prefers an idle source, then one whose sound has run out, and makes a new one only when both
    // are lacking and the pool is below MaxSources. Returns 0 when there is none; no voice is cut
    // off to make room.
    ALuint Acquire() {
        if (idle.empty()) ReclaimDrained();
        if (idle.empty() && static_cast<int>(sources.size()) < MaxSources) {
            ALuint source = 0;
            // Clears any older error, so that the check below speaks only for this call.
            alGetError();
            alGenSources(1, &source);
            if (alGetError() == AL_NO_ERROR) {
                // Flat, non-positional playback: the game's sounds are all 2D.
                alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
                alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
                alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
                alSourcef(source, AL_MAX_GAIN, MaxSourceGain);
                sources.push_back(source);
                idle.push_back(source);
            }
        }
        if (idle.empty()) {
            if (!warnedFull) {
                Log::Warning("Audio: more than {} sounds at once; the newest ones are dropped",
                             sources.size());
                warnedFull = true;
            }
            return 0;
        }
        const ALuint source = idle.back();
        idle.pop_back();
        return source;
    }

    // Uploads a clip the first time it is played and reuses that buffer for later voices, looked
    // up by the clip's id. Returns 0 on failure and caches nothing then, so the next start tries
    // again.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (const auto it = buffers.find(clip->Id()); it != buffers.end()) return it->second.buffer;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Audio: cannot make a buffer for \"{}\"", clip->Name());
            return 0;
        }
        const std::vector<int16_t> pcm = ToPcm16(clip->Samples());
        // OpenAL copies the data, so `pcm` may go out of scope. The size is in bytes: 1000 samples
        // are 2000 bytes.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Audio: cannot fill the buffer for \"{}\"", clip->Name());
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers[clip->Id()] = {clip, buffer};
        return buffer;
    }

    // Buffers of clips nobody holds any more, once no source plays them.
    void PruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            const uint64_t id = it->first;
            // A clip can expire while it is still being heard, so voices and draining sources are
            // both searched before its buffer is deleted.
            const bool used = std::any_of(voices.begin(), voices.end(),
                                          [&](const auto& v) { return v.second.clip == id; }) ||
                              std::any_of(draining.begin(), draining.end(),
                                          [&](const Playing& p) { return p.clip == id; });
            if (!it->second.clip.expired() || used) {
                ++it;
                continue;
            }
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        }
    }

    bool OpenContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context) return false;
        alcMakeContextCurrent(context);
        return true;
    }
};

OpenAlBackend::OpenAlBackend() : impl(std::make_unique<Impl>()) {}

OpenAlBackend::~OpenAlBackend() {
    Destroy();
}

// Returns an object even when no device opens; callers tell the difference with IsValid().
std::unique_ptr<OpenAlBackend> OpenAlBackend::Create(const std::string& deviceName) {
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    Impl& s = *backend->impl;
    s.device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!s.device) {
        Log::Warning("Audio: no sound device{}{}{} could be opened; the game runs without sound",
                     deviceName.empty() ? "" : " \"", deviceName, deviceName.empty() ? "" : "\"");
        return backend;
    }
    if (!s.OpenContext(nullptr)) {
        Log::Warning("Audio: the sound device cannot start; the game runs without sound");
        alcCloseDevice(s.device);
        // Cleared so that Destroy does not close the device a second time.
        s.device = nullptr;
    }
    return backend;
}

bool OpenAlBackend::IsLoopbackAvailable() {
    return alcIsExtensionPresent(nullptr, LoopbackExtension) == ALC_TRUE;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::CreateLoopback(int sampleRate) {
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    Impl& s = *backend->impl;
    if (!IsLoopbackAvailable()) {
        Log::Warning("Audio: the OpenAL loopback device is not available");
        return backend;
    }
    // These are extension functions, so they are looked up by name at run time, and all three must
    // be found before a device is opened.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isFormatSupported || !s.renderSamples) {
        Log::Warning("Audio: the OpenAL loopback functions are missing");
        return backend;
    }
    s.device = openLoopback(nullptr);
    if (!s.device || !isFormatSupported(s.device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Log::Warning("Audio: the OpenAL loopback device cannot mix stereo float at {} Hz",
                     sampleRate);
        if (s.device) alcCloseDevice(s.device);
        s.device = nullptr;
        return backend;
    }
    // Pairs of key and value, ended by 0. The format must match the one tested above and the
    // interleaved stereo floats that Render hands out.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    if (!s.OpenContext(attributes)) {
        Log::Warning("Audio: the OpenAL loopback context cannot start");
        alcCloseDevice(s.device);
        s.device = nullptr;
        return backend;
    }
    s.loopback = true;
    return backend;
}

// Takes things down in order of dependence: sources let go of their buffers, then sources,
// buffers, context and device follow. Dropping `impl` at the end makes a second call return at
// once and later calls find the backend invalid.
void OpenAlBackend::Destroy() {
    if (!impl) return;
    Impl& s = *impl;
    if (s.context) {
        s.MakeCurrent();
        for (ALuint source : s.sources) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (!s.sources.empty())
            alDeleteSources(static_cast<ALsizei>(s.sources.size()), s.sources.data());
        for (const auto& [id, buffer] : s.buffers)
            alDeleteBuffers(1, &buffer.buffer);
        // A context must not be current when it is destroyed.
        if (alcGetCurrentContext() == s.context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    impl.reset();
}

bool OpenAlBackend::IsValid() const {
    return impl && impl->Valid();
}

bool OpenAlBackend::IsLoopback() const {
    return IsValid() && impl->loopback;
}

void OpenAlBackend::StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                               float gain, bool loop) {
    if (!IsValid() || !clip) return;
    Impl& s = *impl;
    s.MakeCurrent();
    // The buffer comes first because a failure after Acquire would leave a source taken from the
    // pool with no voice to give it back.
    const ALuint buffer = s.BufferFor(clip);
    if (buffer == 0) return;
    const ALuint source = s.Acquire();
    if (source == 0) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Set both ways, because a reused source still has the looping flag of its last voice.
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, MaxSourceGain));
    alSourcePlay(source);
    s.voices[voice] = {source, clip->Id()};
}

void OpenAlBackend::SetVoiceGain(VoiceId voice, float gain) {
    if (!IsValid()) return;
    const auto it = impl->voices.find(voice);
    // An unknown id is normal: a voice dropped for want of a source was never entered in the map.
    if (it == impl->voices.end()) return;
    impl->MakeCurrent();
    alSourcef(it->second.source, AL_GAIN, std::clamp(gain, 0.0f, MaxSourceGain));
}

void OpenAlBackend::SetVoiceLoop(VoiceId voice, bool loop) {
    if (!IsValid()) return;
    const auto it = impl->voices.find(voice);
    if (it == impl->voices.end()) return;
    impl->MakeCurrent();
    alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::StopVoice(VoiceId voice) {
    if (!IsValid()) return;
    const auto it = impl->voices.find(voice);
    if (it == impl->voices.end()) return;
    impl->MakeCurrent();
    impl->Release(it->second.source);
    impl->voices.erase(it);
}

// Unlike StopVoice, this lets the sound run to its end. The id is forgotten at once, so the gain
// and loop of a draining source can no longer be changed.
void OpenAlBackend::FinishVoice(VoiceId voice) {
    if (!IsValid()) return;
    const auto it = impl->voices.find(voice);
    if (it == impl->voices.end()) return;
    impl->MakeCurrent();
    // The device may still be a few milliseconds behind our clock: let it finish.
    alSourcei(it->second.source, AL_LOOPING, AL_FALSE);
    impl->draining.push_back(it->second);
    impl->voices.erase(it);
}

void OpenAlBackend::Update(float /*unscaledSeconds*/) {
    if (!IsValid()) return;
    impl->MakeCurrent();
    // Reclaiming first detaches the buffers of finished sources, so the pruning after it can
    // delete them in the same call.
    impl->ReclaimDrained();
    impl->PruneBuffers();
}

// Returns two floats per frame, so 480 frames give 960 values. Without a loopback context the
// result is silence of that length, and a negative count gives an empty list. Each call moves
// loopback playback on by the frames it renders.
std::vector<float> OpenAlBackend::Render(int frames) {
    std::vector<float> mixed(static_cast<size_t>(std::max(frames, 0)) * LoopbackChannels, 0.0f);
    if (!IsLoopback() || frames <= 0) return mixed;
    impl->MakeCurrent();
    impl->renderSamples(impl->device, mixed.data(), frames);
    return mixed;
}

size_t OpenAlBackend::SourceCount() const {
    return impl ? impl->sources.size() : 0;
}

// Draining sources are not counted until they are reclaimed, even if they have already gone
// silent.
size_t OpenAlBackend::IdleSourceCount() const {
    return impl ? impl->idle.size() : 0;
}

size_t OpenAlBackend::BufferCount() const {
    return impl ? impl->buffers.size() : 0;
}

} // namespace pombel
