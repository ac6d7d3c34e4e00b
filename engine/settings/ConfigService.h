#pragma once

#include "engine/core/System.h"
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
};

ConfigService& Config(World& world);

} // namespace pombel
