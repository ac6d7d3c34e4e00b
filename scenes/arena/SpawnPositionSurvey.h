#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"

namespace pombel {

class World;

// The authoring grid of spawn positions: every whole x and z from `from` to
// `to` (both included) at height 0, and how far a spawn point keeps from the
// footprint of every obstacle. The navigation mesh already keeps a walker's
// radius ("nav_agent_radius") from them, measured on its voxels; the
// clearance is measured exactly, so a monster put down there never stands in
// a prop even where the mesh's voxels reach a little close.
struct SpawnGridDef {
    int from = -25;
    int to = 24;
    float clearance = 0.75f;
};

// Finds an arena's spawn positions on its navigation mesh, for
// `pombel --tool spawn-positions` and the check that the committed lists
// are current.
class SpawnPositionSurvey {
public:
    // The grid's points (x outer, z inner) that are on `mesh` and at least
    // the clearance from every obstacle's footprint, in grid order.
    static std::vector<glm::vec3> Find(const NavMesh& mesh,
                                       const std::vector<NavObstacle>& obstacles,
                                       const SpawnGridDef& grid = {});

    // Builds the arena's navigation mesh from its data and settings the way
    // its play scene does, and finds its points; none (with the reason
    // logged) when the arena's data cannot be read or the mesh not built.
    static std::optional<std::vector<glm::vec3>> Survey(World& world, std::string_view arena,
                                                        const SpawnGridDef& grid = {});

    // The spawn list file: the arena, the grid and one position a line.
    static std::string ToJson(std::string_view arena, const std::vector<glm::vec3>& positions,
                              const SpawnGridDef& grid = {});

    // How far `point` (x, z) lies from the obstacle's footprint on the
    // ground; 0 inside it.
    static float FootprintDistance(const NavObstacle& obstacle, glm::vec2 point);
};

} // namespace pombel
