#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace pombel {

class Material;

// The color of a model's tinted parts (a fighter's shirt and sleeves): one
// material shared by those renderers, made for this model alone, whose
// "_Color" multiplies their vertex colors.
class ModelTint : public Component {
public:
    explicit ModelTint(glm::vec4 color);

    void SetColor(const glm::vec4& value);
    const glm::vec4& Color() const { return color; }
    // Give this to every renderer that should take the tint.
    const std::shared_ptr<Material>& SharedMaterial() const { return material; }

private:
    glm::vec4 color;
    std::shared_ptr<Material> material;
};

} // namespace pombel
