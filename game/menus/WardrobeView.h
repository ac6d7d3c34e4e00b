#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/FullScreenView.h"
#include "game/menus/OwnedGearList.h"

namespace pombel {

// The wardrobe's shell: no sheet (the arena and the model show through),
// the five category tabs in a row and the list of owned gear at the bottom.
struct WardrobeDef {
    FullScreenDef screen{.name = "Wardrobe", .sheet = false};
    float tabsTop = 230.0f;
    float tabSpacing = 200.0f;
    MenuButtonDef tab{.size = {184.0f, 120.0f},
                      .radius = 36.0f,
                      .lip = 12.0f,
                      .faceColor = {0.64f, 0.46f, 1.0f, 1.0f},
                      .lipColor = {0.38f, 0.22f, 0.72f, 1.0f},
                      .labelSize = 34.0f};
    std::array<const char*, 5> tabLabels{"WEAPON", "HEAD", "CHEST", "LEGS", "FEET"};
    glm::vec2 listSize{1020.0f, 820.0f};
    float listRadius = 60.0f;
    glm::vec4 listColor{0.20f, 0.14f, 0.48f, 0.92f};
    float listPadding = 34.0f;
    glm::vec2 cellSpacing{22.0f, 22.0f};
    GearCellDef cell{};
};

class WardrobeView {
public:
    struct Handles {
        ScreenWidgets widgets;
        MenuButton back;
        Ref<OwnedGearList> list{};
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const WardrobeDef& def);
};

} // namespace pombel
