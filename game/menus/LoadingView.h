/*
 * Describes the loading screen as plain data and declares the builder that turns it into widgets.
 * LoadingDef's defaults give a complete layout, so a caller changes only the values it needs and
 * passes the result to Build, which returns the handles.
 */
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/MainMenuWidgets.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

// The loading screen: two rings turning about a ball, the matchmaking text
// on a plate that fits it, the count below, and the cancel button.
struct LoadingDef {
    glm::vec4 backgroundColor{0.18f, 0.13f, 0.45f, 1.0f};
    // Positive is up: with the defaults the outer ring reaches from 390 down to -30, clear of the
    // text at -200.
    float ringsY = 180.0f; // from the middle
    float outerRingSize = 420.0f;
    float innerRingSize = 280.0f;
    glm::vec4 outerRingColor{1.0f, 0.80f, 0.20f, 1.0f};
    glm::vec4 innerRingColor{0.45f, 0.85f, 1.0f, 1.0f};
    float ballSize = 120.0f;
    glm::vec4 ballColor{1.0f, 0.45f, 0.62f, 1.0f};
    float textY = -200.0f;
    float textSize = 62.0f;
    // Space on each side of the text: x for left and right, y for top and bottom.
    glm::vec2 textPadding{48.0f, 24.0f};
    glm::vec4 plateColor{0.08f, 0.06f, 0.22f, 0.65f};
    float plateRadius = 40.0f;
    float countY = -360.0f;
    float countSize = 120.0f;
    glm::vec2 countBox{600.0f, 160.0f};
    glm::vec4 countColor{1.0f, 0.88f, 0.30f, 1.0f};
    // Measured from the screen's bottom edge, unlike the offsets above.
    float cancelBottom = 140.0f;
    MenuButtonDef cancelButton{.name = "Cancel Button",
                               .size = {420.0f, 170.0f},
                               .radius = 56.0f,
                               .lip = 18.0f,
                               .faceColor = {1.0f, 0.38f, 0.36f, 1.0f},
                               .lipColor = {0.70f, 0.14f, 0.16f, 1.0f},
                               .label = "CANCEL",
                               .labelSize = 64.0f};
};

class LoadingView {
public:
    // The cancel button's rect appears in both members: widgets for moving it, cancel for the
    // button as a whole.
    struct Handles {
        LoadingWidgets widgets;
        MenuButton cancel;
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const LoadingDef& def);
};

} // namespace pombel
