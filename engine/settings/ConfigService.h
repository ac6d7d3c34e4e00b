#pragma once

#include "engine/core/System.h"
#include "engine/resources/BakeCache.h"
#include "engine/settings/Paths.h"
#include "engine/settings/Settings.h"

namespace pombel {

class World;

// The run's folders and settings, reachable from any component. The app
// fills it at start-up; a world without it reads the shipped defaults.
class ConfigService : public System {
public:
    Paths paths;
    Settings settings;

    // The bake cache in paths.CacheDir(), made on first use and made again
    // when that folder changes (an empty folder keeps nothing).
    const BakeCache& Bakes();

private:
    BakeCache bakes;
};

ConfigService& Config(World& world);

} // namespace pombel
