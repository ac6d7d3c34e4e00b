#include "game/menus/LevelManager.h"

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/LevelPanel.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/UIManager.h"

namespace pombel {

LevelManager* LevelManager::Instance(World& world) {
    return InstanceOf<LevelManager>(world);
}

const std::string& LevelManager::LoadedSceneName(World& world) {
    return LevelSelection::Of(world).loadedSceneName;
}

void LevelManager::SetLoadedSceneName(World& world, std::string name) {
    LevelSelection::Of(world).loadedSceneName = std::move(name);
}

void LevelManager::Awake() {
    World& world = GetWorld();
    Instances(world).Set(*this);
    SetLoadedSceneName(world, "");
    KeyValueStore& store = Store(world);
    const std::string savedLevel = store.GetString(SavedKeys::SelectedLevel);
    std::string playLevel = store.GetString(SavedKeys::SelectedPlayLevel);
    const LevelPanel* shown = ShowBackdrop(savedLevel);
    // A stand-in backdrop brings its own round, so the marked arena is the one played and counted.
    if (shown && shown->LevelName() != savedLevel) playLevel = shown->playLevelName;
    SetPlayLevelName(playLevel);
}

// Skips null references; if two panels share a name, the earlier one wins.
LevelPanel* LevelManager::FindPanel(const std::string& levelName) const {
    for (const Ref<LevelPanel>& panel : levelPanels) {
        if (panel && panel->LevelName() == levelName) return panel.Get();
    }
    return nullptr;
}

void LevelManager::LoadLevel(const std::string& requested) {
    if (backdropLoad && !backdropLoad->IsDone()) {
        // The backdrop being added is not open yet, so it could not be unloaded:
        // the last arena tapped meanwhile is shown once it is in.
        Log::Debug("A backdrop is still loading; \"{}\" is shown after it.", requested);
        queuedLevel = requested;
        return;
    }
    ShowBackdrop(requested);
}

const LevelPanel* LevelManager::ShowBackdrop(const std::string& requested) {
    World& world = GetWorld();
    LevelPanel* panel = FindPanel(requested);
    if (!panel) {
        // A name no panel has (an outside edit) would load nothing and leave
        // time stopped: the first arena stands in.
        panel = levelPanels.empty() ? nullptr : levelPanels.front().Get();
        if (!panel) {
            Log::Error("The arena chooser has no arenas; \"{}\" cannot be shown.", requested);
            return nullptr;
        }
        Log::Error("No arena's backdrop is \"{}\"; showing \"{}\" instead.", requested,
                   panel->LevelName());
    }
    const std::string levelName = panel->LevelName();
    for (const Ref<LevelPanel>& each : levelPanels) {
        if (each) each->SetSelected(false);
    }
    panel->SetSelected(true);
    FogSettings& fog = Graphics::Of(world).environment.fog;
    fog.enabled = panel->Fog();
    fog.color = panel->FogColor();

    if (LoadedSceneName(world) == levelName) {
        HideLevels();
        return panel;
    }
    Store(world).SetString(SavedKeys::SelectedLevel, levelName);
    SceneManager& scenes = world.Scenes();
    const std::string previous = LoadedSceneName(world);
    if (!previous.empty() && scenes.Find(previous)) scenes.UnloadAsync(previous);
    SetLoadedSceneName(world, levelName);
    world.time.timeScale = 0.0f;
    World* w = &world;
    const Ref<LevelManager> self(this);
    backdropLoad = scenes.LoadAsync(levelName, LoadMode::Additive, [w, self] {
        w->time.timeScale = 1.0f;
        if (self) self->BackdropLoaded();
    });
    // An unknown scene is logged by the scene manager; time must not stay stopped.
    if (!backdropLoad) world.time.timeScale = 1.0f;
    return panel;
}

void LevelManager::BackdropLoaded() {
    if (queuedLevel.empty()) {
        HideLevels();
        return;
    }
    const std::string next = std::move(queuedLevel);
    queuedLevel.clear();
    ShowBackdrop(next);
}

void LevelManager::SetPlayLevelName(const std::string& name) {
    std::string chosen = name;
    bool known = false;
    for (const Ref<LevelPanel>& panel : levelPanels)
        known = known || (panel && panel->playLevelName == name);
    // An unknown name is replaced by the saved arena's play scene, or the first panel's if that
    // arena has no panel. With no panels at all the name is kept as it came.
    if (!known && !levelPanels.empty()) {
        // Loading it would add any scene at all over the round.
        const LevelPanel* selected =
            FindPanel(Store(GetWorld()).GetString(SavedKeys::SelectedLevel));
        if (!selected) selected = levelPanels.front().Get();
        if (selected) {
            chosen = selected->playLevelName;
            Log::Error("No arena's play scene is \"{}\"; the round is played in \"{}\".", name,
                       chosen);
        }
    }
    playLevelName = chosen;
    Store(GetWorld()).SetString(SavedKeys::SelectedPlayLevel, chosen);
    if (SoundManager* sound = SoundManager::Instance(GetWorld())) sound->SetLevelMusic(chosen);
}

void LevelManager::LoadPlayLevel() {
    queuedLevel.clear(); // a backdrop added after "Main" would sit over the round
    SceneManager& scenes = GetWorld().Scenes();
    scenes.LoadAsync(RoundSceneName, LoadMode::Single);
    scenes.LoadAsync(playLevelName, LoadMode::Additive);
    if (SoundManager* sound = SoundManager::Instance(GetWorld())) sound->TurnOnLevelMusic();
}

void LevelManager::HideLevels() {
    if (uiManager) uiManager->HideLevels();
}

} // namespace pombel
