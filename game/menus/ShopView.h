#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/FullScreenView.h"

namespace pombel {

// The shop's shell: its sheet and the offer list, which stays empty until
// the shop's offers arrive.
struct ShopDef {
    FullScreenDef screen{.name = "Shop", .title = "SHOP"};
    glm::vec4 listColor{0.20f, 0.14f, 0.48f, 0.9f};
    std::string emptyText = "New offers are on their way!";
    float emptyTextSize = 54.0f;
};

class ShopView {
public:
    struct Handles {
        ScreenWidgets widgets;
        MenuButton back;
        Ref<RectTransform> list{};
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const ShopDef& def);
};

} // namespace pombel
