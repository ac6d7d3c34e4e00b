/*
 * Keeps a single static window that the first call with a display tries to open; later calls only
 * resize it, and a failed opening is not retried.
 */
#include "bench/BenchWindow.h"

#include <cstdlib>

#include <GLFW/glfw3.h>

#include "engine/platform/GlfwWindow.h"

namespace pombel {

namespace {
constexpr int ResizePolls = 200;
}

GlfwWindow* BenchWindow(glm::ivec2 size) {
    if (!std::getenv("DISPLAY")) return nullptr;
    static GlfwWindow window;
    static const bool opened =
        window.Create({.title = "Pombel bench", .size = size, .resizable = true, .vsync = false});
    if (!opened) return nullptr;
    // The window keeps its context current; resizing goes through it.
    if (window.FramebufferSize() != size) {
        glfwSetWindowSize(glfwGetCurrentContext(), size.x, size.y);
        // The new size arrives through events, so poll until it matches; after 200 polls without a
        // match the caller gets null.
        for (int i = 0; i < ResizePolls && window.FramebufferSize() != size; ++i)
            window.PollEvents();
    }
    return window.FramebufferSize() == size ? &window : nullptr;
}

} // namespace pombel
