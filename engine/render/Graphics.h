#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/System.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameScene.h"

namespace pombel {

class Material;
class Texture;
class World;

// A rectangle in screen pixels, origin bottom-left, y up.
struct ScreenQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    glm::vec4 color{1.0f};
};

// A rectangle in the world: centre plus half-extent vectors (turn them to
// face the camera for labels).
struct WorldQuad {
    glm::vec3 center{0.0f};
    glm::vec3 right{0.5f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 0.5f, 0.0f};
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    glm::vec4 color{1.0f};
};

struct QuadOptions {
    std::shared_ptr<Texture> texture; // "_MainTex" for these quads; else the material's
    std::optional<glm::vec4> clip;    // scissor (x, y, width, height) in screen pixels
};

// One world's picture settings and its immediate-mode quads. Reach it with
// Graphics::Of(world). Quads are submitted every frame (during Update or
// LateUpdate) and drawn by the renderer after World::Step: screen quads over
// every camera in submission order, world quads with the transparents, back
// to front. Consecutive quads with the same material, texture and clip are
// drawn as one batch. A material null means "UI/Default" (screen) or
// "Pombel/Unlit" (world).
class Graphics : public System {
public:
    Environment environment;

    static Graphics& Of(World& world);

    void DrawScreenQuad(const ScreenQuad& quad, const std::shared_ptr<Material>& material = nullptr,
                        const QuadOptions& options = {});
    // Any triangles in screen pixels (three vertices each; normals unused).
    void DrawScreenTriangles(std::span<const Vertex> triangles,
                             const std::shared_ptr<Material>& material = nullptr,
                             const QuadOptions& options = {});
    void DrawWorldQuad(const WorldQuad& quad, const std::shared_ptr<Material>& material = nullptr,
                       const QuadOptions& options = {});
    void DrawWorldTriangles(std::span<const Vertex> triangles, glm::vec3 sortCentre,
                            const std::shared_ptr<Material>& material = nullptr,
                            const QuadOptions& options = {});

    // This frame's batches (empty when nothing was submitted this frame).
    const std::vector<VertexBatch>& OverlayBatches() const;
    const std::vector<VertexBatch>& WorldBatches() const;

    static const std::shared_ptr<Material>& DefaultScreenMaterial();
    static const std::shared_ptr<Material>& DefaultWorldMaterial();

private:
    VertexBatch& BatchFor(std::vector<VertexBatch>& list, const std::shared_ptr<Material>& material,
                          const QuadOptions& options, bool mergeable);
    void StartFrameIfNew();

    World* world = nullptr;
    int64_t frame = -1;
    std::vector<VertexBatch> overlay;
    std::vector<VertexBatch> worldQuads;
};

} // namespace pombel
