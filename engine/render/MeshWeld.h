#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace pombel {

// A mesh as the device uploads it: corners shared between triangles where
// that changes nothing a shader sees. A triangle's normal is read from its
// last corner only (shaders take it `flat`), so a corner that is not last
// may be any vertex with the same position, color and uv, and the last one
// any vertex equal in everything. Software GL shades each shared vertex
// once, and a flat-shaded soup has three times as many as it needs.
struct WeldedMesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // three per triangle, in the mesh's order and winding
};

WeldedMesh WeldForFlatShading(const Mesh& mesh);

} // namespace pombel
