/*
 * Writes each color change into one material that the model's renderers share, so they change
 * together without being visited one by one.
 */
#include "game/fighters/ModelTint.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

namespace pombel {

namespace {
constexpr const char* ColorProperty = "_Color";
}

ModelTint::ModelTint(glm::vec4 value)
    : color(value), material(Material::Create(BuiltinShader::Lit, "ModelTint")) {
    material->SetColor(ColorProperty, color);
}

void ModelTint::SetColor(const glm::vec4& value) {
    color = value;
    material->SetColor(ColorProperty, color);
}

} // namespace pombel
