/*
 * Builds a small arena world for tests and drives it frame by frame. The constructor sets up what
 * the rest leans on: prefabs and templates, the navigation mesh, the game manager, the catalogue,
 * the sound tables and the scoreboard. The Make functions then add fighters, models, monsters or
 * an outfitter to that world, and StartRound and EndRound call the manager before they notify the
 * round's participants. Play advances time, after which PlayCount and WornItems read back what was
 * heard and what a model wears.
 */
#include "tests/game/arena/FightersTestScene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/Platform.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/arena/Bot.h"
#include "game/arena/InGameSkinManager.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Gear.h"
#include "game/fighters/ScorePanel.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/RoundParticipant.h"
#include "game/game_state/SoundManager.h"
#include "game/progression/ResourceManager.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/common/GameStateObjects.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "scenes/round/BotFighter.h"
#include "scenes/round/PlayerFighter.h"
#include "scenes/round/Scoreboard.h"
#include "tests/support/TestWorld.h"

namespace pombel::test {

namespace {
constexpr float GroundHalfWidth = 15.0f;
}

FightersScene::FightersScene() {
    World& world = GetWorld();
    world.AddSystem<Platform>(window);
    RegisterPrefabs(world);
    RegisterFighterTemplates(world);
    // The walkable square runs from -15 to 15 on both axes, so fighters placed outside it have no
    // mesh under them.
    Navigation(world).Build(NavMeshDef::Rectangle({-GroundHalfWidth, -GroundHalfWidth},
                                                  {GroundHalfWidth, GroundHalfWidth}));
    World::BuildScope build(world);
    game = &world.CreateObject("Game").AddComponent<GameManager>();
    world.CreateObject("Catalogue").AddComponent<ResourceManager>();
    SoundManager& sound = world.CreateObject("Sound").AddComponent<SoundManager>();
    LoadSoundTables(sound, world);
    SceneObject& overlay = world.CreateObject("Overlay");
    overlay.AddComponent<Canvas>();
    RectTransform& canvas = overlay.AddComponent<RectTransform>();
    canvas.Stretch();
    rows = &BuildScoreboard(RectTransform::Create(world, "Scoreboard", canvas, {}));
}

InGameSkinManager& FightersScene::MakeOutfitter(const std::vector<std::string>& looks,
                                                Equipment* player, Equipment* display) {
    // Waking waits until the build scope closes, so the outfitter already has its looks and models
    // when it wakes. If the caller holds an outer scope, everything built in it wakes together.
    World::BuildScope build(GetWorld());
    InGameSkinManager& outfitter =
        GetWorld().CreateObject("Outfitter").AddComponent<InGameSkinManager>();
    outfitter.skinPrefabs = looks;
    outfitter.equipment = player;
    outfitter.renderSkinEquipment = display;
    return outfitter;
}

Bot& FightersScene::MakeBot(glm::vec3 position, const std::string& botName) {
    // Read before the new row is added: a board with 3 children gives this bot row index 3.
    const int row = static_cast<int>(rows->GetTransform().ChildCount());
    const Ref<SceneObject> body = BuildBotFighter(
        GetWorld(), {.position = position, .row = AddScoreRow(*rows, row), .botName = botName});
    return *body->GetComponent<Bot>();
}

SceneObject& FightersScene::MakePlayer(glm::vec3 position, const char* weapon) {
    return *BuildPlayerFighter(GetWorld(), {.position = position, .row = {}, .weapon = weapon});
}

Equipment& FightersScene::MakeModel(glm::vec3 position) {
    World& world = GetWorld();
    World::BuildScope build(world);
    const Ref<SceneObject> model =
        Prefabs(world).Instantiate(world, PrefabId::FighterModel, position, glm::quat(1, 0, 0, 0));
    Equipment& equipment = model->AddComponent<Equipment>();
    equipment.FindAttachPoints();
    return equipment;
}

SceneObject& FightersScene::MakeMonster(glm::vec3 position) {
    return *Prefabs(GetWorld())
                .Instantiate(GetWorld(), PrefabId::Slime, position, glm::quat(1, 0, 0, 0));
}

void FightersScene::StartRound() {
    game->GameStart();
    NotifyRoundStart(GetWorld());
}

void FightersScene::EndRound() {
    game->GameEnd();
    NotifyRoundEnd(GetWorld());
}

void FightersScene::Play(float seconds) {
    // Rounds a part frame up, so 0.52 s (31.2 frames) runs 32. The small subtraction absorbs float
    // error: 0.5 s may divide to just over 30 and would otherwise run a 31st frame. Zero seconds
    // runs none.
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep - 1e-3f));
    for (int i = 0; i < frames; ++i) {
        window.PollEvents();
        GetWorld().Step(FrameStep);
    }
}

NullAudioBackend& FightersScene::Sounds() {
    // The cast is unchecked, so the world's audio backend must be a NullAudioBackend.
    return static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
}

int FightersScene::PlayCount(const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 matches only at the start of the clip name; an empty
    // prefix counts every entry.
    for (const auto& played : Sounds().History())
        n += played.clip.rfind(prefix, 0) == 0;
    return n;
}

std::vector<std::string> WornItems(const SceneObject& model) {
    std::vector<std::string> items;
    for (const Gear* gear : model.GetComponentsInChildren<Gear>()) {
        const std::string& name = gear->Object().Name();
        // A name without a dot is kept whole, since substr then takes everything.
        items.push_back(name.substr(0, name.find('.')));
    }
    // Sorting puts the pieces of one item side by side, which unique needs because it drops only
    // adjacent repeats.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

} // namespace pombel::test
