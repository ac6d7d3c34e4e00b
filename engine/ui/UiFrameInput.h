#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

// One pointer as the platform saw it this frame: the mouse, or one touch.
// Positions are window pixels with the origin at the bottom-left, y up.
// Feed every live pointer every frame, including the frame of its release;
// a pointer left out of a frame has gone (a lifted touch, the mouse leaving
// the window): it leaves whatever it hovered, and a press it still held is
// cancelled without a click.
struct PointerSample {
    int id = 0;
    glm::vec2 position{0.0f};
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false; // down at the end of this frame
};

enum class TextInputKind {
    Text,      // `text` was typed (UTF-8, one or more characters)
    Backspace, // delete the last character
    Submit,    // enter / done: finish editing
};

struct TextInputEvent {
    TextInputKind kind = TextInputKind::Text;
    std::string text;
};

// Everything the interface reads from the platform for one frame. Text events
// go to the focused input field, in order.
struct UiFrameInput {
    std::vector<PointerSample> pointers;
    std::vector<TextInputEvent> text;
};

} // namespace pombel
