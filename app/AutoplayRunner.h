#pragma once

#include "app/AppOptions.h"

namespace pombel {

// `pombel --headless --autoplay`: plays options.rounds whole rounds of the
// round scene with the autopilot on the player's pointer, printing each
// round's results table as it ends and loading the scene again for the
// next; with options.record set it records the run. Returns the exit code.
int RunAutoplay(const AppOptions& options);

} // namespace pombel
