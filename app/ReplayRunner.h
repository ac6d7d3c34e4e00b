#pragma once

#include "app/AppOptions.h"

namespace pombel {

// `pombel --headless --replay FILE`: plays a recording back (its seed,
// saved game, scene, arena, frame steps and pointer input) and prints the
// results tables the recorded run printed. A file that is not a whole,
// well-formed recording exits 2 naming the line, before anything is
// played. Without --data-dir the replay keeps its saves in a folder of its
// own, removed afterwards, so it never touches the player's progress.
int RunReplay(const AppOptions& options);

} // namespace pombel
