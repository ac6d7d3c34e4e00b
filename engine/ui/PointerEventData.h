#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace pombel {

// What a pointer event tells its handler.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};      // window pixels, origin bottom-left
    glm::vec2 delta{0.0f};         // movement since the previous frame
    glm::vec2 pressPosition{0.0f}; // where the current or last press began
    bool held = false;             // the pointer is down (dragging while entering)
    Ref<SceneObject> hit;          // the topmost target under the pointer, if any
    Ref<SceneObject> pressed;      // the object that took this pointer's press, if any
};

} // namespace pombel
