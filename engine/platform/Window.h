#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/Input.h"

namespace pombel {

// What the device says about the network, as the shop and the play flow ask.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

struct WindowSettings {
    std::string title = "Pombel";
    glm::ivec2 size{540, 960}; // portrait, like the phone the game is made for
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool visible = true;
};

// The device the game runs on: a window with its input, a quit request,
// opening links and the network state. GlfwWindow is the real one;
// NullWindow is headless and scripted.
class Window {
public:
    virtual ~Window() = default;

    virtual bool IsValid() const = 0;
    // True when there is an OpenGL context to render into.
    virtual bool HasGraphicsContext() const = 0;

    // Collects the platform's events and starts the input frame.
    virtual void PollEvents() = 0;
    virtual void SwapBuffers() = 0;

    // Drawable size in pixels (pointer positions use the same pixels).
    virtual glm::ivec2 FramebufferSize() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;

    Input& GetInput() { return input; }
    const Input& GetInput() const { return input; }

    // Quitting: the game asks (back key on the main menu), the frame loop ends.
    void RequestQuit() { quitRequested = true; }
    virtual bool ShouldClose() const { return quitRequested; }

    // Opens an http(s) link in the system's browser. Anything else is
    // refused with a logged error. Returns whether the opener was started.
    virtual bool OpenLink(const std::string& url) = 0;
    virtual NetworkReachability Reachability() const = 0;

protected:
    Input input;
    bool quitRequested = false;
};

} // namespace pombel
