#pragma once

#include <glm/mat4x4.hpp>

#include "engine/ui/UiRect.h"

namespace pombel {

class Graphic;
class SceneObject;

// A graphic that can catch pointers, as laid out this frame, in draw order.
struct UiHitTarget {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    glm::mat4 matrix{1.0f}; // element space to window pixels
    UiRect rect;            // in element space
    UiRect bounds;          // window-pixel bounds of the rectangle
    bool clipped = false;
    UiRect clip; // window pixels
};

// What lies under a pointer.
struct UiRaycastResult {
    SceneObject* object = nullptr; // the topmost target that accepts input
    Graphic* graphic = nullptr;
    bool overUi = false;  // some target is there, even one that refuses input
    bool blocked = false; // the topmost target is in a non-interactable group
};

} // namespace pombel
