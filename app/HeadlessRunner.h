#pragma once

#include "app/AppOptions.h"

namespace pombel {

// Loads a scene into a world with null backends and steps it with a fixed
// frame step; prints what the run did. Returns the exit code.
int RunHeadless(const AppOptions& options);

} // namespace pombel
