#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

// The cells of the owned-gear list.
struct GearCellDef {
    glm::vec2 size{176.0f, 176.0f};
    float radius = 40.0f;
    float iconInset = 14.0f;
    // By rarity: Common, Uncommon, Rare, Epic, Legendary, Default.
    glm::vec4 rarityColors[6] = {{0.62f, 0.66f, 0.74f, 1.0f}, {0.38f, 0.78f, 0.42f, 1.0f},
                                 {0.32f, 0.58f, 0.98f, 1.0f}, {0.68f, 0.42f, 0.95f, 1.0f},
                                 {1.0f, 0.62f, 0.18f, 1.0f},  {0.36f, 0.76f, 0.78f, 1.0f}};
};

// The wardrobe's list until the wardrobe itself arrives: every owned item
// (saved "UnlockedGear", in unlock order) as a cell in its rarity's color
// with the icon drawn from the item. Filled when it wakes, after the store
// is seeded and the catalogue read; unknown ids are left out (the lookup
// logs them).
class OwnedGearList : public Component {
public:
    GearCellDef def;

    void Awake() override;
    int CellCount() const { return cells; }

private:
    int cells = 0;
};

} // namespace pombel
