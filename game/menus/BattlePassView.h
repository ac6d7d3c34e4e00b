#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/FullScreenView.h"
#include "game/menus/RewardStrip.h"

namespace pombel {

// The battle pass's shell: no sheet, the season label at the top and the
// strip of rewards by level across the middle.
struct BattlePassDef {
    FullScreenDef screen{.name = "Battle Pass", .sheet = false};
    float labelTop = 230.0f;
    glm::vec2 labelSize{720.0f, 130.0f};
    glm::vec4 labelColor{0.10f, 0.10f, 0.26f, 0.78f};
    std::string labelText = "BATTLE PASS";
    float labelTextSize = 70.0f;
    glm::vec2 stripSize{1080.0f, 440.0f};
    float stripY = -60.0f; // from the middle
    glm::vec4 stripColor{0.10f, 0.10f, 0.26f, 0.55f};
    RewardCellDef cell{};
};

class BattlePassView {
public:
    struct Handles {
        ScreenWidgets widgets;
        MenuButton back;
        Ref<RectTransform> content{}; // the strip that scrolls
        Ref<RewardStrip> rewards{};
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const BattlePassDef& def);
};

} // namespace pombel
