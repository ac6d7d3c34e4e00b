#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/menus/FullScreenView.h"
#include "game/menus/RewardStrip.h"

namespace pombel {

class BattlePass;

// The battle pass screen: no sheet (the arena and the model show through),
// the title with the season's countdown at the top and the strip of rewards
// by level low on the screen, under the model.
struct BattlePassDef {
    FullScreenDef screen{.name = "Battle Pass", .sheet = false};
    float labelTop = 230.0f;
    glm::vec2 labelSize{720.0f, 190.0f};
    glm::vec4 labelColor{0.10f, 0.10f, 0.26f, 0.78f};
    std::string labelText = "BATTLE PASS";
    float labelTextSize = 70.0f;
    float titleHeight = 110.0f;
    float daysTextSize = 44.0f;
    glm::vec4 daysColor{1.0f, 0.88f, 0.30f, 1.0f};
    glm::vec2 stripSize{1080.0f, 440.0f};
    // Where the strip rests (its motion brings it to y = 0 there): a share of
    // the screen's height from the bottom, under the model.
    float stripRestHeight = 0.22f;
    glm::vec4 stripColor{0.10f, 0.10f, 0.26f, 0.55f};
    RewardCellDef cell{};
};

class BattlePassView {
public:
    struct Handles {
        ScreenWidgets widgets;
        MenuButton back;
        Ref<RectTransform> content{}; // the strip that scrolls
        Ref<BattlePass> battlePass{};
    };

    static Handles Build(RectTransform& canvas, const MenuLook& look, const BattlePassDef& def);
};

} // namespace pombel
