#include "engine/audio/AudioAssets.h"

#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"

namespace pombel {

namespace {

constexpr const char* AudioFolder = "Audio";
constexpr const char* MixerFile = "mixer.json";

std::filesystem::path AudioFolderOf(World& world) {
    return Config(world).paths.ResourceDir() / AudioFolder;
}

} // namespace

AudioSystem& InstallAudio(World& world, std::unique_ptr<AudioBackend> backend) {
    AudioSystem& audio = world.AddSystem<AudioSystem>(std::move(backend));
    audio.Mixer().LoadFile(AudioFolderOf(world) / MixerFile);
    return audio;
}

AudioSystem& Audio(World& world) {
    if (AudioSystem* existing = world.GetSystem<AudioSystem>()) return *existing;
    return InstallAudio(world, nullptr);
}

const SoundBank& Sounds(World& world) {
    // One thread at a time, like every other caller of the world.
    static std::map<std::pair<std::filesystem::path, bool>, std::unique_ptr<SoundBank>> banks;
    ConfigService& config = Config(world);
    const std::filesystem::path folder = AudioFolderOf(world);
    // A backend that hears nothing (headless runs, no sound card) gets clips
    // that only know their lengths: cues still start and end on time.
    const bool makeSamples = Audio(world).Backend().NeedsSamples();
    auto& bank = banks[{folder, makeSamples}];
    if (!bank) {
        bank = std::make_unique<SoundBank>(
            SoundBankDef{.makeSamples = makeSamples, .cache = config.Bakes()});
        bank->LoadFolder(folder);
    }
    return *bank;
}

} // namespace pombel
