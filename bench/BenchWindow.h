#pragma once

#include <glm/vec2.hpp>

namespace pombel {

class GlfwWindow;

// The one real window every render benchmark draws into, opened on first use
// and kept for the whole run: closing the last client makes the virtual X
// server reset, and the next benchmark would find no display. Resized to
// `size` (framebuffer pixels) when asked for another; null without a display.
GlfwWindow* BenchWindow(glm::ivec2 size);

} // namespace pombel
