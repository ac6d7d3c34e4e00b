/*
 * Plays one-shot cues through one source and the two music tracks through a looping source each.
 * Awake builds the sources, so the scene data must be filled in before it runs; until then the
 * public methods play nothing. SetLevelMusic picks the arena's track, and the two TurnOn methods
 * only move the mixer between snapshots, so neither track is restarted by a switch.
 */
#include "game/game_state/SoundManager.h"

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pombel {

SoundManager* SoundManager::Instance(World& world) {
    return InstanceOf<SoundManager>(world);
}

SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    // A copy must leave before the sources are built, or a second menu track would play over the
    // first.
    if (!Instances(GetWorld()).Claim(*this)) {
        Object().Destroy();
        return;
    }
    GetWorld().Scenes().DontDestroyOnLoad(Object());

    AudioSystem& audio = Audio(GetWorld());
    musicMixer = &audio.Mixer();
    source = std::make_unique<AudioSource>(audio, AudioSourceDef{.outputGroup = cueGroup});
    menuMusicSource = std::make_unique<AudioSource>(
        audio, AudioSourceDef{.clip = menuMusic, .loop = true, .outputGroup = menuMusicGroup});
    // No clip yet: SetLevelMusic supplies it.
    levelMusicSource = std::make_unique<AudioSource>(
        audio, AudioSourceDef{.loop = true, .outputGroup = levelMusicGroup});
    // The menu music starts once and never stops; snapshots decide what is heard.
    menuMusicSource->Play();
}

const AudioItem* SoundManager::FindItem(const std::vector<AudioItem>& list, const std::string& name,
                                        const char* listName) const {
    for (const AudioItem& item : list) {
        // The first entry wins where a name occurs twice.
        if (item.name == name) return &item;
    }
    Log::Error("Sound \"{}\" is not in the {}; nothing played.", name, listName);
    return nullptr;
}

void SoundManager::PlayOneshot(const std::string& clipName) {
    const AudioItem* item = FindItem(clips, clipName, "cue table");
    if (item && source) source->PlayOneShot(item->clip, item->volume);
}

void SoundManager::SetLevelMusic(const std::string& levelName) {
    const AudioItem* item = FindItem(levelMusicList, levelName, "arena music list");
    // An unknown name leaves the current arena track as it is.
    if (!item || !levelMusicSource) return;
    levelMusicSource->SetClip(item->clip);
    levelMusicSource->Play();
}

void SoundManager::TurnOnLevelMusic() {
    if (musicMixer) musicMixer->TransitionTo(levelSnapshot, MusicTransitionSeconds);
}

void SoundManager::TurnOnMenuMusic() {
    if (musicMixer) musicMixer->TransitionTo(menuSnapshot, MusicTransitionSeconds);
}

} // namespace pombel
