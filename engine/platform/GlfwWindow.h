#pragma once

#include "engine/platform/LinkOpener.h"
#include "engine/platform/Window.h"

struct GLFWwindow;

namespace pombel {

// The real window: GLFW with an OpenGL 3.3 core context (functions through
// libepoxy). Needs a display; headless runs use NullWindow instead and never
// reach GLFW. F11 toggles fullscreen. One GlfwWindow exists at a time.
class GlfwWindow : public Window {
public:
    GlfwWindow() = default;
    ~GlfwWindow() override { Destroy(); }
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Opens the window and makes its context current. Logs and returns false
    // when there is no display or no OpenGL 3.3.
    bool Create(const WindowSettings& settings = {});
    void Destroy();
    bool IsValid() const override { return window != nullptr; }
    bool HasGraphicsContext() const override { return IsValid(); }

    void PollEvents() override;
    void SwapBuffers() override;
    bool ShouldClose() const override;

    glm::ivec2 FramebufferSize() const override;
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return fullscreen; }

    bool OpenLink(const std::string& url) override { return links.Open(url); }
    NetworkReachability Reachability() const override;

private:
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnChar(GLFWwindow* w, unsigned int codepoint);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnFocus(GLFWwindow* w, int focused);
    glm::vec2 ToPixels(double x, double y) const;

    GLFWwindow* window = nullptr;
    bool fullscreen = false;
    bool vsync = true;
    glm::ivec2 windowedPosition{0};
    glm::ivec2 windowedSize{0};
    LinkOpener links;
};

} // namespace pombel
