#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pombel {

// One corner of a triangle. Meshes are flat-shaded: each triangle has its
// own three vertices carrying the face normal.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// Triangles on the CPU; the device uploads them on first use and again after
// MarkChanged. Front faces wind clockwise seen from outside, and each
// triangle's normal is normalize(cross(b - a, c - a)).
class Mesh {
public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    size_t TriangleCount() const { return indices.size() / 3; }
    const Bounds& GetBounds() const { return bounds; }

    void Set(std::vector<Vertex> newVertices, std::vector<uint32_t> newIndices);
    // Identity for the device's caches; the version changes with the data.
    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }

private:
    void ComputeBounds();

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Bounds bounds;
    uint64_t id;
    uint64_t version = 1;
};

} // namespace pombel
