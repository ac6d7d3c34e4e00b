#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

// Keeps its object at a fixed world-space offset from its parent however
// the parent turns (a label that stays above a fighter's head).
class LocalOffset : public Component {
public:
    glm::vec3 offset{0.0f}; // scene data

    void Update() override;
};

} // namespace pombel
