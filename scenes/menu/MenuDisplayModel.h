#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class Equipment;
class Scene;

// The player's fighter on a podium in front of the menu's camera, turning
// slowly; the wardrobe dresses it.
struct DisplayModelDef {
    float distance = 12.5f;
    float drop = 1.1f;
    float turnDegreesPerSecond = -24.0f;
    glm::vec4 tint{0.98f, 0.42f, 0.30f, 1.0f}; // the player's color in a round
    float podiumRadius = 1.15f;
    float podiumHeight = 0.35f;
    glm::vec4 podiumColor{0.45f, 0.34f, 0.86f, 1.0f};
    float rimRadius = 1.22f;
    float rimHeight = 0.10f;
    glm::vec4 rimColor{1.0f, 0.80f, 0.22f, 1.0f};
    int segments = 28;
};

Ref<Equipment> BuildMenuDisplayModel(Scene& scene, const DisplayModelDef& def);

} // namespace pombel
