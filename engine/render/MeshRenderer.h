#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace pombel {

class Material;
class Mesh;

// Draws a mesh with a material at its object's transform, and a blob shadow
// under it when castShadow is on.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 bool castShadow = true)
        : castShadow(castShadow), mesh(std::move(mesh)), material(std::move(material)) {}

    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }

    // The material as shared with other renderers; unset draws the default lit one.
    void SetSharedMaterial(std::shared_ptr<Material> value);
    const std::shared_ptr<Material>& SharedMaterial() const;
    // This renderer's own copy, made from the shared material on first call
    // (a hit flash on one monster only).
    Material& InstanceMaterial();

    static const std::shared_ptr<Material>& DefaultMaterial();

    bool castShadow = true;
    float shadowRadius = 0.0f; // 0: from the mesh's footprint
    glm::vec3 shadowOffset{0.0f};

private:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool ownsInstance = false;
};

} // namespace pombel
