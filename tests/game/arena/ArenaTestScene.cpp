/*
 * Builds and drives a small headless round for the arena tests. The constructor puts in the
 * platform, prefabs, fighter templates, game state and navigation mesh; a test then adds the
 * fighters, blades, monsters and spawner it needs. Play is what runs frames, polling the window
 * before each step, so a test calls it after a change to see the effect. Sounds are read back from
 * the null audio backend's history.
 */
#include "tests/game/arena/ArenaTestScene.h"

#include <cmath>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/Spawner.h"
#include "game/common/GameTags.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Character.h"
#include "game/fighters/Player.h"
#include "game/game_state/ComboCounter.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/common/GameStateObjects.h"
#include "scenes/prefabs/PrefabCatalog.h"
#include "tests/support/TestWorld.h"

namespace pombel::test {

namespace {
constexpr float ParkedHeight = 20.0f;
constexpr float BladeHeight = 0.7f;
constexpr float ArenaHalf = 15.0f;
} // namespace

ArenaScene::ArenaScene() {
    World& world = GetWorld();
    world.AddSystem<Platform>(window);
    RegisterPrefabs(world);
    RegisterFighterTemplates(world);
    game = &world.CreateObject("Game").AddComponent<GameManager>();
    Navigation(world).Build(
        NavMeshDef::Rectangle({-ArenaHalf, -ArenaHalf}, {ArenaHalf, ArenaHalf}));
}

Character& ArenaScene::MakeFighter(glm::vec3 position, bool player) {
    World& world = GetWorld();
    // The scope lasts until the method returns, so the record, tag and Player component are added
    // while it is open.
    World::BuildScope build(world);
    const Ref<SceneObject> body =
        Prefabs(world).Instantiate(world, PrefabId::FighterBody, position, glm::quat(1, 0, 0, 0));
    Character& fighter = AddFighterRecord(*body, {});
    if (player) {
        body->SetTag(Tags::Player);
        body->AddComponent<Player>();
    }
    return fighter;
}

SceneObject& ArenaScene::GiveBlade(Character& fighter) {
    SceneObject& blade = GetWorld().CreateObject("Blade", &fighter.GetTransform());
    blade.SetTag(Tags::Weapon);
    // Local to the fighter, so the blade hangs 20 above it and moves with it. It is parked before
    // it gets its collider, so the trigger does not start out inside its holder.
    blade.GetTransform().SetLocalPosition({0.0f, ParkedHeight, 0.0f});
    auto& box = blade.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = glm::vec3(0.2f);
    return blade;
}

void ArenaScene::Strike(SceneObject& blade, const SceneObject& target) {
    // Sets the world position, though the blade stays a child of its holder: a target at (3, 0, 2)
    // puts it at (3, 0.7, 2).
    blade.GetTransform().SetPosition(target.GetTransform().Position() +
                                     glm::vec3(0.0f, BladeHeight, 0.0f));
}

SceneObject& ArenaScene::MakeMonster(const char* templateId, glm::vec3 at) {
    World& world = GetWorld();
    return *Prefabs(world).Instantiate(world, templateId, at, glm::quat(1, 0, 0, 0));
}

Spawner& ArenaScene::MakeSpawner(std::vector<glm::vec3> positions, int poolSize) {
    World& world = GetWorld();
    World::BuildScope build(world);
    Spawner& spawner = world.CreateObject("Spawner").AddComponent<Spawner>();
    spawner.prefabs = {PrefabId::Slime, PrefabId::Ghost, PrefabId::Egglet};
    spawner.bonusExpPrefab = PrefabId::BonusExpItem;
    spawner.invulnerabilityPrefab = PrefabId::InvulnerabilityItem;
    spawner.speedBoostPrefab = PrefabId::SpeedBoostItem;
    spawner.spawnPositions = std::move(positions);
    spawner.poolSize = poolSize;
    return spawner;
}

ComboCounter& ArenaScene::MakeCombo() {
    return GetWorld().CreateObject("Combo").AddComponent<ComboCounter>();
}

void ArenaScene::StartRound() {
    game->GameStart();
}

void ArenaScene::EndRound() {
    game->GameEnd();
}

void ArenaScene::Play(float seconds) {
    // A thousandth of a frame is taken off before rounding up, so a float quotient such as
    // 60.000004 gives 60 frames and not 61. A part frame still counts: 0.01 s is 0.6 of a frame
    // and runs 1.
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep - 1e-3f));
    for (int i = 0; i < frames; ++i) {
        window.PollEvents();
        GetWorld().Step(FrameStep);
    }
}

void ArenaScene::LoadSounds() {
    World& world = GetWorld();
    World::BuildScope build(world);
    SoundManager& sound = world.CreateObject("Sound").AddComponent<SoundManager>();
    LoadSoundTables(sound, world);
}

NullAudioBackend& ArenaScene::Sounds() {
    // The cast is unchecked and relies on the world running the null backend.
    return static_cast<NullAudioBackend&>(Audio(GetWorld()).Backend());
}

int ArenaScene::PlayCount(const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so the comparison adds 1
    // for a name that begins with the prefix.
    for (const auto& played : Sounds().History())
        n += played.clip.rfind(prefix, 0) == 0;
    return n;
}

} // namespace pombel::test
