#pragma once

#include "engine/core/System.h"
#include "engine/ui/UiFrameInput.h"

namespace pombel {

class Input;

// Feeds the interface from the device: each frame, just before UiSystem
// routes pointers, it tells the interface the window's framebuffer size and
// hands over every pointer the platform's Input holds this frame (ids as the
// platform numbers them: the mouse is 1), the text typed, Backspace and
// Enter. It reads the same from GlfwWindow and NullWindow, so a test that
// scripts a NullWindow and steps the world presses real buttons.
//
// UiSystem::Of installs it with the first interface component. A world
// without a Platform system keeps it idle, and whatever the caller gives
// UiSystem::SetFrameInput stands; with a Platform, the platform is the input.
class UiInputBridge : public System {
public:
    // Systems run in ascending order; the interface system runs at 0.
    static constexpr int UpdateOrder = -10;
    int Order() const override { return UpdateOrder; }

    void Update(World& world) override;

    // This frame's pointers and text as the interface wants them. Text comes
    // before the editing keys of the same frame (typed, then erased or sent).
    static UiFrameInput Read(const Input& input);
};

} // namespace pombel
