#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

class BattlePass;
class BattlePassItem;
class Image;

// One reward cell of the battle pass strip, and the strip's look.
struct RewardCellDef {
    float spacing = 300.0f; // cell i's centre is at x = spacing x (i + 0.5)
    glm::vec2 size{250.0f, 330.0f};
    float radius = 48.0f;
    glm::vec4 unlockedColor{0.42f, 0.31f, 0.86f, 1.0f};
    glm::vec4 lockedColor{0.20f, 0.17f, 0.36f, 0.9f};
    glm::vec4 shadowColor{0.06f, 0.04f, 0.16f, 0.55f};
    glm::vec2 shadowOffset{0.0f, -14.0f};
    glm::vec4 highlightColor{1.0f, 0.84f, 0.22f, 1.0f};
    float highlightRim = 12.0f;
    // The icon's frame, and the level badge, by state.
    glm::vec2 unlockedFrame{150.0f, 150.0f};
    glm::vec2 lockedFrame{172.5f, 172.5f};
    glm::vec2 unlockedBadge{70.0f, 70.0f};
    glm::vec2 lockedBadge{80.5f, 80.5f};
    glm::vec4 badgeColor{1.0f, 0.80f, 0.20f, 1.0f};
    float levelSize = 40.0f;
    float amountSize = 46.0f;
    glm::vec2 lockSize{78.0f, 78.0f};
    glm::vec4 lockColor{1.0f, 1.0f, 1.0f, 0.92f};
    glm::vec4 iconLockedTint{0.55f, 0.55f, 0.70f, 1.0f};
    // The connectors between neighbours.
    float lineHeight = 18.0f;
    glm::vec4 lineUnlockedColor{1.0f, 0.80f, 0.20f, 1.0f};
    glm::vec4 lineLockedColor{0.30f, 0.26f, 0.50f, 1.0f};
    // The player's level: a plate over its cell.
    glm::vec2 hereSize{150.0f, 56.0f};
    glm::vec4 hereColor{0.30f, 0.80f, 0.42f, 1.0f};
    std::string hereText = "YOU";
    float hereTextSize = 36.0f;
};

// Builds the battle pass cells, one per reward id in level order, and the
// lines between them, into the strip's content (made as wide as the
// cells). The cell of `level` carries the player's mark.
class RewardStrip {
public:
    struct Built {
        std::vector<Ref<BattlePassItem>> items;
        std::vector<Ref<Image>> lines;
    };

    static Built Build(RectTransform& content, const MenuLook& look, const RewardCellDef& def,
                       const std::vector<std::string>& rewardIds, int level,
                       const Ref<BattlePass>& owner);
};

} // namespace pombel
