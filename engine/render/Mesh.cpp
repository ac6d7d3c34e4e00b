/*
 * Keeps a mesh's bounds and version in step with its triangles: Set replaces the data, raises the
 * version and recomputes the bounds. Both constructors take a fresh id from one atomic counter.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <glm/common.hpp>

namespace pombel {

namespace {
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : id(NextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) : id(NextMeshId()) {
    Set(std::move(vertices), std::move(indices));
}

void Mesh::Set(std::vector<Vertex> newVertices, std::vector<uint32_t> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    ++version;
    ComputeBounds();
}

void Mesh::ComputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh does not reach it.
    bounds.min = bounds.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

} // namespace pombel
