#include "scenes/SceneCatalog.h"

#include "engine/core/SceneManager.h"
#include "scenes/DemoScene.h"

namespace pombel {

void RegisterScenes(SceneManager& scenes) {
    RegisterDemoScene(scenes);
}

} // namespace pombel
