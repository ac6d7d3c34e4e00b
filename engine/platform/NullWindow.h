#pragma once

#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/Window.h"

namespace pombel {

// The headless device: no window, no GL, never touches GLFW. Tests and the
// autoplay script its input; the events land at the next PollEvents, so a
// press and release scripted between two frames arrive in one frame.
class NullWindow : public Window {
public:
    explicit NullWindow(glm::ivec2 size = WindowSettings{}.size) : size(size) {}

    bool IsValid() const override { return true; }
    bool HasGraphicsContext() const override { return false; }
    void PollEvents() override { input.BeginFrame(); }
    void SwapBuffers() override {}
    glm::ivec2 FramebufferSize() const override { return size; }
    void SetFramebufferSize(glm::ivec2 value) { size = value; }
    void SetFullscreen(bool value) override { fullscreen = value; }
    bool IsFullscreen() const override { return fullscreen; }

    // Scripted input, delivered at the next PollEvents.
    void PressPointer(int id, glm::vec2 position) { input.QueuePointerDown(id, position); }
    void MovePointer(int id, glm::vec2 position) { input.QueuePointerMove(id, position); }
    void ReleasePointer(int id, glm::vec2 position) { input.QueuePointerUp(id, position); }
    // Moves a held pointer from `from` to `to` in `steps` equal moves.
    void Drag(int id, glm::vec2 from, glm::vec2 to, int steps = 1);
    void PressKey(Key key) { input.QueueKeyDown(key); }
    void ReleaseKey(Key key) { input.QueueKeyUp(key); }
    void TypeText(std::string_view utf8) { input.QueueText(utf8); }

    // Links are checked like the real ones but only recorded.
    bool OpenLink(const std::string& url) override;
    const std::vector<std::string>& OpenedLinks() const { return openedLinks; }

    NetworkReachability Reachability() const override { return reachability; }
    void SetReachability(NetworkReachability value) { reachability = value; }

private:
    glm::ivec2 size;
    bool fullscreen = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedLinks;
};

} // namespace pombel
