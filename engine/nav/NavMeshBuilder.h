#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

struct NavMeshDef;

// Runs Recast over an arena's ground and obstacles and packs the result as
// one Detour tile. Obstacles are cut out before the walkable area is eroded
// by the agent radius, so agents keep that radius from walls and obstacles
// alike.
class NavMeshBuilder {
public:
    // On success `data` (allocated with dtAlloc) belongs to the caller, who
    // hands it to a dtNavMesh. On failure the reason is logged.
    static bool Build(const NavMeshDef& def, unsigned char** data, int* dataSize);

    // Triangles (index triples) covering a simple polygon; empty when the
    // polygon is degenerate.
    static std::vector<int> Triangulate(const std::vector<glm::vec2>& polygon);
};

} // namespace pombel
