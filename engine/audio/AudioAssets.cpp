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
    // Main thread only, like every other caller of the world.
    static std::map<std::filesystem::path, std::unique_ptr<SoundBank>> banks;
    const std::filesystem::path folder = AudioFolderOf(world);
    auto& bank = banks[folder];
    if (!bank) {
        bank = std::make_unique<SoundBank>();
        bank->LoadFolder(folder);
    }
    return *bank;
}

} // namespace pombel
