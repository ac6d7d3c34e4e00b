#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/MenuWidgets.h"
#include "game/menus/OverlayWidgets.h"

namespace pombel {

// An overlay's shell: a full-screen dimming background, a rounded panel
// with a title and a message, and its buttons, which wait behind the panel
// until they slide out below it.
struct OverlayDef {
    std::string name{};
    std::string title{};
    std::string message{};
    glm::vec2 panelSize{860.0f, 600.0f};
    float radius = 70.0f;
    float rim = 14.0f;
    glm::vec4 rimColor{0.20f, 0.13f, 0.46f, 1.0f};
    glm::vec4 panelColor{0.42f, 0.31f, 0.86f, 0.78f};  // frosted: alpha covers the backdrop
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f}; // its alpha is the pattern's
    float titleSize = 80.0f;
    float titleTop = 40.0f;
    float titleHeight = 112.0f;
    float messageInset = 42.0f;
    glm::vec4 titleColor{1.0f, 0.88f, 0.30f, 1.0f};
    float messageSize = 50.0f;
    struct Slot {
        MenuButtonDef button;
        float x = 0.0f; // from the panel's middle
    };
    std::vector<Slot> buttons{};
};

class OverlayView {
public:
    struct Handles {
        OverlayWidgets widgets;
        Ref<RectTransform> face{}; // the panel's face, for content of the overlay's own
        Ref<Text> message{};
        std::vector<MenuButton> buttons{};
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const OverlayDef& def);
};

} // namespace pombel
