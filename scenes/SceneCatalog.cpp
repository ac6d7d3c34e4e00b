#include "scenes/SceneCatalog.h"

#include "engine/core/SceneManager.h"

namespace pombel {

void RegisterScenes(SceneManager&) {}

} // namespace pombel
