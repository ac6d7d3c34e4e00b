#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace pombel {

class AudioSystem;
class SoundBank;
class World;

// The world's audio system, made on first use with the game's mixer layout
// (resources/Audio/mixer.json). Without an installed backend it plays into a
// NullAudioBackend, as headless runs and tests want.
AudioSystem& Audio(World& world);
// Installs the audio system with a real backend; call before anything plays.
AudioSystem& InstallAudio(World& world, std::unique_ptr<AudioBackend> backend);

// Every clip of resources/Audio, made once per process and folder: the
// sounds are deterministic, so worlds share them, and rendered clips are
// kept in the run's bake cache. When the world's backend needs no samples
// (NeedsSamples), the clips hold only their lengths.
const SoundBank& Sounds(World& world);

} // namespace pombel
