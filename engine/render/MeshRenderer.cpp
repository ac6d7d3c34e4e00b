/*
 * Picks the material to draw with: the one that was set, or a single default lit material shared
 * by renderers that have none.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

namespace pombel {

const std::shared_ptr<Material>& MeshRenderer::DefaultMaterial() {
    static const auto material = Material::Create(BuiltinShader::Lit, "Default lit");
    return material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    ownsInstance = false;
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    return material ? material : DefaultMaterial();
}

Material& MeshRenderer::InstanceMaterial() {
    // The flag makes the clone happen once; SetSharedMaterial clears it, so the next call clones
    // the new material.
    if (!ownsInstance) {
        material = SharedMaterial()->Clone();
        ownsInstance = true;
    }
    return *material;
}

} // namespace pombel
