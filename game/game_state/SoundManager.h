#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"

namespace pombel {

class AudioClip;
class AudioMixer;
class World;

// One cue or arena music entry of the sound manager's tables.
struct AudioItem {
    std::string name;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f; // volume scale of a one-shot
};

// The one place that plays sounds: named cues as one-shots, and the menu
// and arena music, both always playing, heard through mixer snapshots. The
// first instance survives scene loads; later copies remove themselves.
class SoundManager : public Component {
public:
    // The world's instance, or null.
    static SoundManager* Instance(World& world);

    // Scene data, set before the object wakes.
    std::vector<AudioItem> clips;
    std::vector<AudioItem> levelMusicList;
    std::shared_ptr<const AudioClip> menuMusic;
    std::string menuSnapshot = "Menu";
    std::string levelSnapshot = "Level";
    std::string cueGroup = "Sfx";
    std::string menuMusicGroup = "Music/Menu";
    std::string levelMusicGroup = "Music/Level";

    // Built at creation.
    std::unique_ptr<AudioSource> source;
    std::unique_ptr<AudioSource> menuMusicSource;
    std::unique_ptr<AudioSource> levelMusicSource;
    AudioMixer* musicMixer = nullptr;

    ~SoundManager() override;
    int ExecutionOrder() const override { return ExecutionOrders::SoundManager; }
    void Awake() override;

    void PlayOneshot(const std::string& clipName);
    void SetLevelMusic(const std::string& levelName);
    void TurnOnLevelMusic();
    void TurnOnMenuMusic();

    static constexpr float MusicTransitionSeconds = 1.0f;

private:
    const AudioItem* FindItem(const std::vector<AudioItem>& list, const std::string& name,
                              const char* listName) const;
};

} // namespace pombel
