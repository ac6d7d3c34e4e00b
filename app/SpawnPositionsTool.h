#pragma once

#include "app/AppOptions.h"

namespace pombel {

// `pombel --tool spawn-positions ARENA [--out FILE]`: builds the arena from
// its data without a window, walks the spawn grid and writes the arena's
// spawn list (by default resources/Arenas/<ARENA>/spawns.json). Only the
// shipped settings count, so a player's own settings file never changes a
// committed list. Exit 0 when written, 1 when it could not be, 2 for a bad
// command line.
int RunTool(const AppOptions& options);

} // namespace pombel
