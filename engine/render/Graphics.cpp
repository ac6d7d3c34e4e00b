/*
 * Turns submitted quads and triangles into vertex batches that last for one frame count of the
 * world. Each Draw call goes through BatchFor, which first drops the batches of an older frame,
 * then extends the last batch or adds a new one. The two getters are const and cannot clear, so
 * they compare frame counts themselves and give an empty list when the stored batches are stale.
 */
#include "engine/render/Graphics.h"

#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"

namespace pombel {

namespace {

void PushQuad(std::vector<Vertex>& out, const glm::vec3 corner[4], glm::vec2 uvMin, glm::vec2 uvMax,
              glm::vec4 color, glm::vec3 normal) {
    // Corners: bottom-left, top-left, top-right, bottom-right (clockwise seen
    // from the front).
    const glm::vec2 uv[4] = {
        {uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    // Two triangles without an index buffer: 0-1-2 and 0-2-3 share the diagonal from bottom-left
    // to top-right and keep the same winding, so each quad adds six vertices.
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({corner[i], normal, color, uv[i]});
}

// A list that outlives the call, because the getters return references.
const std::vector<VertexBatch>& Empty() {
    static const std::vector<VertexBatch> empty;
    return empty;
}

} // namespace

Graphics& Graphics::Of(World& world) {
    Graphics& g = world.GetOrAddSystem<Graphics>();
    // Frame detection reads the clock through this pointer. Left null, the count would read as 0
    // forever and batches would pile up.
    g.world = &world;
    return g;
}

// One instance serves every world, so changing a property on it changes all screen draws submitted
// without a material.
const std::shared_ptr<Material>& Graphics::DefaultScreenMaterial() {
    static const auto material = Material::Create(BuiltinShader::UiDefault, "Screen default");
    return material;
}

const std::shared_ptr<Material>& Graphics::DefaultWorldMaterial() {
    static const auto material = Material::Create(BuiltinShader::Unlit, "World quad default");
    return material;
}

void Graphics::StartFrameIfNew() {
    const int64_t now = world ? world->time.frameCount : 0;
    // The frame starts at -1, so the first submission at count 0 also passes here. Both lists go
    // together, whichever one is being filled.
    if (now != frame) {
        frame = now;
        overlay.clear();
        worldQuads.clear();
    }
}

// The returned reference points into the list and holds only until the next batch is added there,
// so callers fill it at once.
VertexBatch& Graphics::BatchFor(std::vector<VertexBatch>& list,
                                const std::shared_ptr<Material>& material,
                                const QuadOptions& options, bool mergeable) {
    StartFrameIfNew();
    // Only the last batch is tried, which keeps submission order: quads with textures A, B, A make
    // three batches, since joining the two A's would move one across B.
    if (mergeable && !list.empty()) {
        VertexBatch& last = list.back();
        if (last.material == material && last.texture == options.texture &&
            last.clip == options.clip)
            return last;
    }
    VertexBatch& batch = list.emplace_back();
    batch.material = material;
    batch.texture = options.texture;
    batch.clip = options.clip;
    return batch;
}

void Graphics::DrawScreenQuad(const ScreenQuad& quad, const std::shared_ptr<Material>& material,
                              const QuadOptions& options) {
    VertexBatch& batch =
        BatchFor(overlay, material ? material : DefaultScreenMaterial(), options, true);
    const glm::vec3 corner[4] = {{quad.min.x, quad.min.y, 0},
                                 {quad.min.x, quad.max.y, 0},
                                 {quad.max.x, quad.max.y, 0},
                                 {quad.max.x, quad.min.y, 0}};
    PushQuad(batch.vertices, corner, quad.uvMin, quad.uvMax, quad.color, {0, 0, 1});
}

void Graphics::DrawScreenTriangles(std::span<const Vertex> triangles,
                                   const std::shared_ptr<Material>& material,
                                   const QuadOptions& options) {
    VertexBatch& batch =
        BatchFor(overlay, material ? material : DefaultScreenMaterial(), options, true);
    // The count must be a multiple of three: a leftover vertex would shift the triangles of
    // whatever is merged into this batch next.
    batch.vertices.insert(batch.vertices.end(), triangles.begin(), triangles.end());
}

void Graphics::DrawWorldQuad(const WorldQuad& quad, const std::shared_ptr<Material>& material,
                             const QuadOptions& options) {
    // World quads sort one by one against the other transparents.
    VertexBatch& batch =
        BatchFor(worldQuads, material ? material : DefaultWorldMaterial(), options, false);
    batch.sortCentre = quad.center;
    // With the default half extents around the origin, the corners run (-0.5, -0.5), (-0.5, 0.5),
    // (0.5, 0.5), (0.5, -0.5), the order PushQuad expects.
    const glm::vec3 corner[4] = {
        quad.center - quad.right - quad.up, quad.center - quad.right + quad.up,
        quad.center + quad.right + quad.up, quad.center + quad.right - quad.up};
    PushQuad(batch.vertices, corner, quad.uvMin, quad.uvMax, quad.color, glm::vec3(0, 0, -1));
}

void Graphics::DrawWorldTriangles(std::span<const Vertex> triangles, glm::vec3 sortCentre,
                                  const std::shared_ptr<Material>& material,
                                  const QuadOptions& options) {
    VertexBatch& batch =
        BatchFor(worldQuads, material ? material : DefaultWorldMaterial(), options, false);
    batch.sortCentre = sortCentre;
    // The batch is always a new one here, so assigning loses nothing.
    batch.vertices.assign(triangles.begin(), triangles.end());
}

const std::vector<VertexBatch>& Graphics::OverlayBatches() const {
    const int64_t now = world ? world->time.frameCount : 0;
    return now == frame ? overlay : Empty();
}

const std::vector<VertexBatch>& Graphics::WorldBatches() const {
    const int64_t now = world ? world->time.frameCount : 0;
    return now == frame ? worldQuads : Empty();
}

} // namespace pombel
