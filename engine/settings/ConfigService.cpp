/*
 * Builds a world's configuration on first request and renews the bake cache when its folder
 * changes.
 */
#include "engine/settings/ConfigService.h"

#include "engine/core/World.h"

namespace pombel {

const BakeCache& ConfigService::Bakes() {
    if (bakes.Folder() != paths.CacheDir()) bakes = BakeCache(paths.CacheDir());
    return bakes;
}

ConfigService& Config(World& world) {
    if (ConfigService* existing = world.GetSystem<ConfigService>()) return *existing;
    ConfigService& made = world.AddSystem<ConfigService>();
    made.paths = Paths::FromEnvironment();
    // Needs the paths set above: Load takes the resource and config folders from them.
    made.settings.Load(made.paths);
    return made;
}

} // namespace pombel
