#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/MenuWidgets.h"
#include "game/menus/ScreenWidgets.h"

namespace pombel {

// A full screen's shell: a sheet with the screen's title (optional: the
// wardrobe and the battle pass show the arena and the model instead) and a
// back button at the top right. The screen's own content goes into
// `content`.
struct FullScreenDef {
    std::string name{};
    std::string title{};
    bool sheet = true;
    float sheetTop = 190.0f; // below the currency row
    float sheetBottom = 40.0f;
    float sheetSide = 30.0f;
    float sheetRadius = 70.0f;
    float rim = 14.0f;
    glm::vec4 rimColor{0.20f, 0.13f, 0.46f, 1.0f};
    glm::vec4 sheetColor{0.42f, 0.31f, 0.86f, 0.78f}; // frosted: alpha covers the backdrop
    float titleSize = 96.0f;
    float titleHeight = 170.0f;
    glm::vec4 titleColor{1.0f, 0.88f, 0.30f, 1.0f};
    float contentInset = 40.0f;
    float topMargin = 40.0f;
    float sideMargin = 36.0f; // the back button's rest from the right edge
    MenuButtonDef backButton{.name = "Back Button",
                             .size = {150.0f, 150.0f},
                             .radius = 44.0f,
                             .lip = 14.0f,
                             .faceColor = {1.0f, 0.38f, 0.36f, 1.0f},
                             .lipColor = {0.70f, 0.14f, 0.16f, 1.0f},
                             .icon = "menu/back",
                             .iconSize = {96.0f, 96.0f}};
};

class FullScreenView {
public:
    struct Handles {
        ScreenWidgets widgets;
        Ref<RectTransform> content{}; // inside the sheet, below the title; the screen without one
        MenuButton back;
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const FullScreenDef& def);
};

} // namespace pombel
