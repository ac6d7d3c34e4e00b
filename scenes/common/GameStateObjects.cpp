#include "scenes/common/GameStateObjects.h"

#include "engine/audio/AudioAssets.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/PlayerSettings.h"
#include "game/game_state/SaveManager.h"
#include "game/game_state/SoundManager.h"
#include "game/progression/ResourceManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AttributionStartup.h"
#include "scenes/common/SoundTables.h"

namespace pombel {

namespace {

constexpr const char* SoundTablesFile = "Audio/cues.json";

std::shared_ptr<const AudioClip> ClipOrReport(const SoundBank& bank, const std::string& name) {
    auto clip = bank.Find(name);
    if (!clip) Log::Error("{}: no sound named \"{}\"; left out.", SoundTablesFile, name);
    return clip;
}

} // namespace

void LoadSoundTables(SoundManager& sound, World& world) {
    const auto path = Config(world).paths.ResourceDir() / SoundTablesFile;
    const JsonParseResult parsed = JsonText::ReadFile(path);
    if (!parsed.Ok()) {
        Log::Error("{} is not usable ({}); the game plays no sounds.", path.string(), parsed.error);
        return;
    }
    const SoundTables tables = SoundTables::Read(parsed.document, SoundTablesFile);
    const SoundBank& bank = Sounds(world);
    for (const SoundTables::Cue& cue : tables.cues) {
        if (auto clip = ClipOrReport(bank, cue.name))
            sound.clips.push_back({cue.name, clip, cue.volume});
    }
    for (const std::string& arena : tables.levelMusic) {
        if (auto clip = ClipOrReport(bank, arena))
            sound.levelMusicList.push_back({arena, clip, 1.0f});
    }
    if (!tables.menuMusic.empty()) sound.menuMusic = ClipOrReport(bank, tables.menuMusic);
}

void BuildGameStateObjects(Scene& scene) {
    World::BuildScope build(scene.GetWorld());
    // One object each: a later copy of one singleton removes its own object
    // without taking the others' copies with it.
    SceneObject& state = scene.CreateObject("GameState");
    state.AddComponent<SaveManager>();
    state.AddComponent<GameManager>();
    // The first scene's copy applies the saved choices; the mixer and the
    // analytics keep them for the run, so a later copy leaving with its
    // object loses nothing.
    state.AddComponent<PlayerSettings>();
    scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    scene.CreateObject("AttributionStartup")
        .AddComponent<AttributionStartup>()
        .Configure(Config(scene.GetWorld()).settings);
    SoundManager& sound = scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    LoadSoundTables(sound, scene.GetWorld());
    scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
}

} // namespace pombel
