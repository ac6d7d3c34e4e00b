#include "scenes/common/GameStateObjects.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SaveManager.h"
#include "game/game_state/SoundManager.h"
#include "game/progression/ResourceManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AttributionStartup.h"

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
    std::ifstream file(path);
    const nlohmann::json tables = nlohmann::json::parse(file, nullptr, false);
    if (!file || tables.is_discarded() || !tables.is_object()) {
        Log::Error("{} is missing or not a JSON object; the game plays no sounds.", path.string());
        return;
    }
    const SoundBank& bank = Sounds(world);
    for (const auto& cue : tables.value("cues", nlohmann::json::array())) {
        if (!cue.is_object() || !cue.contains("name") || !cue["name"].is_string()) {
            Log::Error("{}: a cue without a name; skipped.", SoundTablesFile);
            continue;
        }
        const std::string name = cue["name"];
        const float volume = cue.value("volume", 1.0f);
        if (auto clip = ClipOrReport(bank, name)) sound.clips.push_back({name, clip, volume});
    }
    for (const auto& arena : tables.value("levelMusic", nlohmann::json::array())) {
        if (!arena.is_string()) continue;
        if (auto clip = ClipOrReport(bank, arena))
            sound.levelMusicList.push_back({arena, clip, 1.0f});
    }
    sound.menuMusic = ClipOrReport(bank, tables.value("menuMusic", std::string()));
}

void BuildGameStateObjects(Scene& scene) {
    World::BuildScope build(scene.GetWorld());
    // One object each: a later copy of one singleton removes its own object
    // without taking the others' copies with it.
    SceneObject& state = scene.CreateObject("GameState");
    state.AddComponent<SaveManager>();
    state.AddComponent<GameManager>();
    scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    scene.CreateObject("AttributionStartup")
        .AddComponent<AttributionStartup>()
        .Configure(Config(scene.GetWorld()).settings);
    SoundManager& sound = scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    LoadSoundTables(sound, scene.GetWorld());
    scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
}

} // namespace pombel
