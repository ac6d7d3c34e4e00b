#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/OverlayView.h"
#include "game/menus/UnlockPopupWidgets.h"

namespace pombel {

// What the unlock popup shows on its panel under the title: the reward's
// icon on a round tile, the type line and the info line.
struct UnlockPopupDef {
    float iconY = 10.0f; // from the panel's middle
    glm::vec2 iconSize{200.0f, 200.0f};
    glm::vec4 tileColor{0.20f, 0.13f, 0.46f, 1.0f};
    float tileSize = 240.0f;
    float typeY = -150.0f;
    float typeSize = 60.0f;
    glm::vec4 typeColor{1.0f, 1.0f, 1.0f, 1.0f};
    float infoY = -205.0f;
    float infoSize = 46.0f;
    glm::vec4 infoColor{1.0f, 0.88f, 0.30f, 1.0f};
};

class UnlockPopupView {
public:
    struct Handles {
        OverlayView::Handles overlay;
        UnlockPopupWidgets content;
        MenuButton equip;
        MenuButton ok;
    };

    // The overlay's buttons are OK, then the equip button: input comes on
    // when OK lands, and whoever answers the first button takes the reward.
    static Handles Build(RectTransform& canvas, const MenuLook& look, const OverlayDef& overlay,
                         const UnlockPopupDef& def);
};

} // namespace pombel
