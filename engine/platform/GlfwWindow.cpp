/*
 * Owns a GLFW window with its OpenGL context and turns GLFW's callbacks into queued input. GLFW
 * hands a callback only its own window handle, so Self finds the object through the user pointer
 * that Create stores. PollEvents lets GLFW run the callbacks, then begins the input frame.
 * `glfwStarted` is shared by all GlfwWindow objects: Create sets it, Destroy clears it, and it
 * keeps a second window from opening meanwhile.
 */
#include "engine/platform/GlfwWindow.h"

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "engine/platform/NetworkStatus.h"

namespace pombel {

namespace {

constexpr int GlMajor = 3;
constexpr int GlMinor = 3;
// Follows the library rather than one window: glfwTerminate destroys every window still open, so
// two objects must not start and stop it independently.
bool glfwStarted = false;

void OnGlfwError(int code, const char* text) {
    Log::Error("GLFW error {}: {}", code, text);
}

// Ranges are mapped by offset, so Key must list its letters, digits and function keys
// consecutively in GLFW's order: D is 3 past A and becomes Key::A + 3.
Key MapKey(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - GLFW_KEY_F1));
    switch (key) {
    case GLFW_KEY_LEFT:
        return Key::Left;
    case GLFW_KEY_RIGHT:
        return Key::Right;
    case GLFW_KEY_UP:
        return Key::Up;
    case GLFW_KEY_DOWN:
        return Key::Down;
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
        return Key::Enter;
    // Both Enter keys give the same Key, so the game cannot tell them apart.
    case GLFW_KEY_KP_ENTER:
        return Key::Enter;
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_DELETE:
        return Key::Delete;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_HOME:
        return Key::Home;
    case GLFW_KEY_END:
        return Key::End;
    case GLFW_KEY_LEFT_SHIFT:
        return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
        return Key::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
        return Key::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
        return Key::RightControl;
    case GLFW_KEY_LEFT_ALT:
        return Key::LeftAlt;
    case GLFW_KEY_RIGHT_ALT:
        return Key::RightAlt;
    default:
        return Key::Unknown;
    }
}

GlfwWindow& Self(GLFWwindow* w) {
    return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

} // namespace

// On a window that is already open this succeeds without applying the new settings.
bool GlfwWindow::Create(const WindowSettings& settings) {
    if (window) return true;
    if (glfwStarted) {
        Log::Error("Window: only one window can be open at a time");
        return false;
    }
    // GLFW allows this before glfwInit, and only then is the reason for a failed start logged.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("Window: cannot start GLFW (no display?)");
        return false;
    }
    glfwStarted = true;
    // Hints affect windows created after them, so they all precede glfwCreateWindow.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, GlMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, GlMinor);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants contexts of this version only as forward-compatible core ones.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, settings.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    window = glfwCreateWindow(settings.size.x, settings.size.y, settings.title.c_str(), nullptr,
                              nullptr);
    if (!window) {
        Log::Error("Window: cannot open a {}x{} window with OpenGL {}.{} core", settings.size.x,
                   settings.size.y, GlMajor, GlMinor);
        // Undoing the start lets a later Create try again instead of stopping at the one-window
        // check.
        glfwTerminate();
        glfwStarted = false;
        return false;
    }
    // The swap interval and glGetString below both act on the current context, so this comes
    // first.
    glfwMakeContextCurrent(window);
    vsync = settings.vsync;
    glfwSwapInterval(vsync ? 1 : 0);
    // GLFW keeps this raw address, so the object must stay where it is while the window is open.
    // It is set before the callbacks that read it.
    glfwSetWindowUserPointer(window, this);
    glfwSetKeyCallback(window, OnKey);
    glfwSetCharCallback(window, OnChar);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetWindowFocusCallback(window, OnFocus);
    Log::Info("Window: {}x{}, OpenGL {}", settings.size.x, settings.size.y,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (settings.fullscreen) SetFullscreen(true);
    return true;
}

void GlfwWindow::Destroy() {
    // Without this check, an object that never opened a window would shut GLFW down under the one
    // that did.
    if (!window) return;
    glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
    glfwStarted = false;
}

void GlfwWindow::PollEvents() {
    links.ReapFinished();
    // Polling comes before BeginFrame, so the callbacks have queued their events by the time it
    // runs.
    if (window) glfwPollEvents();
    input.BeginFrame();
}

void GlfwWindow::SwapBuffers() {
    if (window) glfwSwapBuffers(window);
}

bool GlfwWindow::ShouldClose() const {
    // Having no window counts as closing, so a loop that tests this also ends after Destroy or a
    // failed Create.
    return quitRequested || !window || glfwWindowShouldClose(window);
}

glm::ivec2 GlfwWindow::FramebufferSize() const {
    glm::ivec2 size{0};
    if (window) glfwGetFramebufferSize(window, &size.x, &size.y);
    return size;
}

void GlfwWindow::SetFullscreen(bool value) {
    // Entering fullscreen twice would overwrite the saved windowed rectangle with the fullscreen
    // one.
    if (!window || value == fullscreen) return;
    if (value) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            Log::Warning("Window: no monitor to go fullscreen on");
            // Leaves before `fullscreen` changes, so the flag still tells the window's real state.
            return;
        }
        glfwGetWindowPos(window, &windowedPosition.x, &windowedPosition.y);
        glfwGetWindowSize(window, &windowedSize.x, &windowedSize.y);
        // Uses the monitor's current size and refresh rate, so its video mode need not change.
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window, nullptr, windowedPosition.x, windowedPosition.y,
                             windowedSize.x, windowedSize.y, GLFW_DONT_CARE);
    }
    fullscreen = value;
    glfwSwapInterval(vsync ? 1 : 0);
}

NetworkReachability GlfwWindow::Reachability() const {
    return QueryNetworkReachability();
}

// Cursor positions come in screen coordinates, which can differ from pixels on dense displays.
// With an 800x600 window and a 1600x1200 framebuffer, (100, 50) becomes (200, 1200 - 100) = (200,
// 1100).
glm::vec2 GlfwWindow::ToPixels(double x, double y) const {
    int ww = 0, wh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    const glm::ivec2 fb = FramebufferSize();
    // A window with no width or height takes a scale of 1 instead of dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(fb.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(fb.y) / static_cast<float>(wh) : 1.0f;
    // GLFW counts from the top; the game counts pixels from the bottom.
    return {static_cast<float>(x) * sx, static_cast<float>(fb.y) - static_cast<float>(y) * sy};
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    GlfwWindow& self = Self(w);
    const Key mapped = MapKey(key);
    // GLFW_REPEAT matches neither branch, so holding a key queues a single press. F11 toggles
    // fullscreen and is still queued for the game.
    if (action == GLFW_PRESS) {
        if (mapped == Key::F11) self.SetFullscreen(!self.fullscreen);
        self.input.QueueKeyDown(mapped);
    } else if (action == GLFW_RELEASE) {
        self.input.QueueKeyUp(mapped);
    }
}

// Text arrives apart from key presses, as Unicode code points with the keyboard layout already
// applied.
void GlfwWindow::OnChar(GLFWwindow* w, unsigned int codepoint) {
    Self(w).input.QueueText(codepoint);
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    GlfwWindow& self = Self(w);
    double x = 0, y = 0;
    // The button callback carries no position, so the cursor is asked for its own.
    glfwGetCursorPos(w, &x, &y);
    const glm::vec2 at = self.ToPixels(x, y);
    if (action == GLFW_PRESS) {
        self.input.QueuePointerDown(Input::MousePointerId, at);
    } else if (action == GLFW_RELEASE) {
        self.input.QueuePointerUp(Input::MousePointerId, at);
    }
}

// Moves are queued whether or not the button is down, under the same pointer id as presses and
// releases.
void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
    GlfwWindow& self = Self(w);
    self.input.QueuePointerMove(Input::MousePointerId, self.ToPixels(x, y));
}

void GlfwWindow::OnFocus(GLFWwindow* w, int focused) {
    // Releases that happen while unfocused never arrive; let go of everything.
    if (!focused) Self(w).input.QueueReleaseAll();
}

} // namespace pombel
