#pragma once

#include "app/AppOptions.h"

namespace pombel {

class World;

// Everything a run needs before its first scene loads, in order: folders and
// settings, the log file in the data folder, the saved game, the scenes.
// Returns false (with the reason logged) when the run cannot start.
bool PrepareWorld(World& world, const AppOptions& options);

// `pombel --dump-store`: prints every saved key as one JSON object.
int DumpStore(const AppOptions& options);

} // namespace pombel
