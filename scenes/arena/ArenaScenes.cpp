/*
 * Registers two scenes for each name in ArenaNames, one to play in and one to show behind the
 * menu. Both go through BuildArena, which loads the arena's data, applies its air, places the
 * scenery and builds the navigation mesh from what the scenery returns. The play scene then adds
 * the fence, the settings and the spawn positions; the backdrop scene adds a drifting camera and
 * wandering monsters. The monsters come after BuildArena because their walks pick points on the
 * mesh it builds.
 */
#include "scenes/arena/ArenaScenes.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/ArenaSpawnList.h"
#include "game/arena/SceneSettings.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaFence.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/ArenaScenery.h"
#include "scenes/arena/BackdropCamera.h"
#include "scenes/arena/BackdropWander.h"
#include "scenes/common/MainCamera.h"

namespace pombel {

namespace {

// An arena whose data cannot be read still gives a plain island to play on
// (the reason is in the log).
ArenaDef LoadOrPlain(World& world, std::string_view arena) {
    ArenaDef def = ArenaLoader::Load(world, arena).value_or(ArenaDef{});
    // Set after the load, so the definition carries the requested name whether it came from data
    // or is the plain default.
    def.name = std::string(arena);
    return def;
}

// Scenery, air and navigation mesh: what both scenes of an arena stand on.
ArenaDef BuildArena(Scene& scene, std::string_view arena) {
    World& world = scene.GetWorld();
    ArenaDef def = LoadOrPlain(world, arena);
    ApplyArenaAir(world, def.air);
    // One call both places the props and returns the matching mesh definition, so what is drawn
    // and what is walkable come from the same def.
    Navigation(world).Build(BuildArenaScenery(scene, def));
    return def;
}

void AddBackdropCamera(Scene& scene, const ArenaDef& def) {
    const ArenaBackdropDef& view = def.backdrop;
    Camera& camera = AddMainCamera(scene, view.target, view.target, view.fieldOfView);
    // The backdrop scene gets no SceneSettings component, so the clear flags and color are copied
    // straight onto its camera.
    camera.clearFlags = def.sceneSettings.cameraClearFlags;
    camera.backgroundColor = def.sceneSettings.cameraClearColor;
    BackdropCamera& drift = camera.Object().AddComponent<BackdropCamera>();
    // Whatever pose the camera was created with, BackdropCamera overwrites it from these fields on
    // every LateUpdate.
    drift.target = view.target;
    drift.orbitRadius = view.orbitRadius;
    drift.height = view.height;
    drift.startDegrees = view.startDegrees;
    drift.degreesPerSecond = view.degreesPerSecond;
    drift.bobHeight = view.bobHeight;
    drift.bobSeconds = view.bobSeconds;
}

void AddWanderers(Scene& scene, const ArenaDef& def) {
    World& world = scene.GetWorld();
    // Under a root of this scene, so they go when the backdrop is unloaded
    // (templates otherwise land in the active scene, the menu's).
    Transform& root = scene.CreateObject("Monsters").GetTransform();
    for (const ArenaMonsterDef& m : def.backdrop.monsters) {
        const float facing = world.random.Range(0.0f, 360.0f);
        // The placement is flat: m.at.x is world x and m.at.y is world z, on the floor at y 0. A
        // monster at {2, -3} stands at (2, 0, -3).
        const Ref<SceneObject> monster =
            Prefabs(world).Instantiate(world, m.templateId, {m.at.x, 0.0f, m.at.y},
                                       Transform::FromEuler({0.0f, facing, 0.0f}), &root);
        // A template that yields no object costs only that monster; the rest are still placed.
        if (!monster) continue;
        BackdropWander& wander = monster->AddComponent<BackdropWander>();
        // These need to be set before Start runs, since it draws the first wait from
        // idleSecondsMax.
        wander.wanderRadius = def.backdrop.wanderRadius;
        wander.idleSecondsMin = def.backdrop.idleSecondsMin;
        wander.idleSecondsMax = def.backdrop.idleSecondsMax;
    }
}

void AddSceneSettings(Scene& scene, const ArenaSceneSettingsDef& def) {
    SceneSettings& settings = scene.CreateObject("SceneSettings").AddComponent<SceneSettings>();
    settings.characterShadowsActive = def.characterShadowsActive;
    settings.cameraClearFlags = def.cameraClearFlags;
    settings.cameraClearColor = def.cameraClearColor;
}

} // namespace

void BuildArenaPlayScene(Scene& scene, std::string_view arena) {
    World& world = scene.GetWorld();
    // A named local, so the scope lasts until the function returns and covers the whole build; an
    // unnamed temporary would end on this line.
    World::BuildScope build(world);
    const ArenaDef def = BuildArena(scene, arena);
    BuildArenaFence(scene, def.fence, arena);
    AddSceneSettings(scene, def.sceneSettings);
    // The positions are loaded separately by arena name, not taken from def.
    scene.CreateObject("SpawnList").AddComponent<ArenaSpawnList>().positions =
        ArenaLoader::LoadSpawns(world, arena);
}

void BuildArenaBackdropScene(Scene& scene, std::string_view arena) {
    World::BuildScope build(scene.GetWorld());
    const ArenaDef def = BuildArena(scene, arena);
    AddBackdropCamera(scene, def);
    AddWanderers(scene, def);
}

void RegisterArenaScenes(SceneManager& scenes) {
    for (const char* arena : ArenaNames) {
        const std::string name(arena);
        // The lambdas hold their own copy of the name, so the string_view handed to the builder
        // stays valid when the scene is built after this loop has ended.
        scenes.Register(name, [name](Scene& scene) { BuildArenaPlayScene(scene, name); });
        scenes.Register(BackdropSceneName(name),
                        [name](Scene& scene) { BuildArenaBackdropScene(scene, name); });
    }
}

} // namespace pombel
