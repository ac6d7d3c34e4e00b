#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

// One reward cell of the battle pass strip.
struct RewardCellDef {
    float spacing = 300.0f; // cell i's centre is at x = spacing x (i + 0.5)
    glm::vec2 size{250.0f, 330.0f};
    float radius = 48.0f;
    glm::vec4 reachedColor{0.42f, 0.31f, 0.86f, 1.0f};
    glm::vec4 aheadColor{0.20f, 0.17f, 0.36f, 0.9f};
    float badgeSize = 96.0f;
    glm::vec4 badgeColor{1.0f, 0.80f, 0.20f, 1.0f};
    float levelSize = 46.0f;
    float iconSize = 150.0f;
    float amountSize = 46.0f;
};

// The battle pass rewards by level until the battle pass itself arrives:
// one cell per level of the table (the catalogue's battlePassByLevel), in
// level order, the reached ones bright. Filled when it wakes; its object
// (the strip's content) is made as wide as the cells. The gear's icons are
// drawn the first frame the strip is seen, not at the menu's start.
class RewardStrip : public Component {
public:
    RewardCellDef def;
    MenuLook look;

    void Awake() override;
    void Update() override;
    int CellCount() const { return cells; }

private:
    int cells = 0;
    std::vector<std::string> iconsToDraw{}; // item ids
};

} // namespace pombel
