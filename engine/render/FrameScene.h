#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Environment.h"
#include "engine/render/Mesh.h"

namespace pombel {

class Material;
class SceneObject;
class Texture;

// One mesh to draw. Pointers stay valid for the frame (the components hold
// the meshes and materials).
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    bool castShadow = false;
    glm::vec3 shadowCentre{0.0f}; // world position the blob sits under
    float shadowRadius = 0.5f;
    SceneObject* object = nullptr; // stamped as seen when a camera draws the item
};

// Loose triangles (particles, quads) drawn with one material.
struct VertexBatch {
    std::shared_ptr<Material> material;
    std::vector<Vertex> vertices;     // three per triangle
    std::shared_ptr<Texture> texture; // bound as "_MainTex" instead of the material's
    std::optional<glm::vec4> clip;    // screen-space scissor (x, y, width, height) in pixels
    glm::vec3 sortCentre{0.0f};       // world batches are drawn back to front
};

// Everything one frame shows, collected from a world (or built by a test).
struct FrameScene {
    Environment environment;
    std::vector<CameraView> cameras; // drawn in ascending depth
    std::vector<DrawItem> items;
    std::vector<VertexBatch> worldBatches;   // transparent, per camera
    std::vector<VertexBatch> overlayBatches; // screen pixels, after every camera
    // The volume's depth of field, for the screen's cameras; none: sharp.
    std::optional<DepthOfFieldSettings> depthOfField;
    float time = 0.0f;
    int64_t frameCount = 0; // the world frame the picture shows
};

} // namespace pombel
