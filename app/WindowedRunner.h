#pragma once

#include "app/AppOptions.h"

namespace pombel {

// Opens the game window and runs the frame loop: poll input, step the world
// by the real frame time (clamped), render, swap, at up to 60 frames per
// second. With options.screenshot set it saves the picture after
// options.screenshotAfter seconds and quits. Returns the exit code.
int RunWindowed(const AppOptions& options);

} // namespace pombel
