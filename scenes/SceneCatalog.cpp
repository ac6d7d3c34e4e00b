/*
 * Gathers the scenes into one list for the scene manager. Some modules register their own scenes,
 * while others supply a name and a builder that are registered here.
 */
#include "scenes/SceneCatalog.h"

#include <string_view>

#include "engine/core/SceneManager.h"
#include "scenes/AdsDemoScene.h"
#include "scenes/DemoScene.h"
#include "scenes/arena/ArenaScenes.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/prefabs/AnimDemo.h"
#include "scenes/prefabs/GearDemo.h"
#include "scenes/round/MainScene.h"

namespace pombel {

// Compares characters, not pointers. Renaming the menu scene without FirstSceneName stops the
// build.
static_assert(std::string_view(FirstSceneName) == MenuSceneName, "a launch starts in the menu");

void RegisterScenes(SceneManager& scenes) {
    RegisterDemoScene(scenes);
    RegisterMainScene(scenes);
    RegisterMenuScene(scenes);
    scenes.Register(AnimDemoSceneName, BuildAnimDemoScene);
    RegisterArenaScenes(scenes);
    scenes.Register(GearDemoSceneName, BuildGearDemoScene);
    scenes.Register(AdsDemoSceneName, BuildAdsDemoScene);
}

} // namespace pombel
