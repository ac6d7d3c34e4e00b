/*
 * Lists the whole-number grid points of an arena where something can be put down, and writes them
 * as JSON text. Survey loads the arena, builds its navigation mesh and passes mesh and obstacles
 * to Find, which tests points with FootprintDistance; ToJson then formats a finished list. The
 * methods keep no state between calls, so Find can also be run on a mesh built elsewhere.
 */
#include "scenes/arena/SpawnPositionSurvey.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/ConfigService.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/ArenaScenery.h"

namespace pombel {

std::vector<glm::vec3> SpawnPositionSurvey::Find(const NavMesh& mesh,
                                                 const std::vector<NavObstacle>& obstacles,
                                                 const SpawnGridDef& grid) {
    std::vector<glm::vec3> found;
    for (int x = grid.from; x <= grid.to; ++x) {
        for (int z = grid.from; z <= grid.to; ++z) {
            const glm::vec3 point{static_cast<float>(x), 0.0f, static_cast<float>(z)};
            if (!mesh.IsOnMesh(point)) continue;
            // A distance equal to the clearance passes. Beside a cylinder of radius 0.9 at the
            // origin, the point (1, 0) is 0.1 away and is dropped at a clearance of 0.75, while
            // (2, 0) is 1.1 away and stays. With no obstacles the test holds for any point.
            const bool clear = std::all_of(obstacles.begin(), obstacles.end(), [&](const auto& o) {
                return FootprintDistance(o, {point.x, point.z}) >= grid.clearance;
            });
            if (clear) found.push_back(point);
        }
    }
    return found;
}

std::optional<std::vector<glm::vec3>>
SpawnPositionSurvey::Survey(World& world, std::string_view arena, const SpawnGridDef& grid) {
    const std::optional<ArenaDef> def = ArenaLoader::Load(world, arena);
    if (!def) return std::nullopt;
    const NavMeshDef navDef = ArenaNavMeshDef(*def, Config(world).settings);
    NavMesh mesh;
    if (!mesh.Create(navDef)) {
        Log::Error("Arena {}: its navigation mesh could not be built.", arena);
        return std::nullopt;
    }
    // The obstacles come from the same definition the mesh was built from, so both tests see one
    // layout. An empty list here means that no point qualified, unlike nullopt, which means
    // failure.
    return Find(mesh, navDef.obstacles, grid);
}

std::string SpawnPositionSurvey::ToJson(std::string_view arena,
                                        const std::vector<glm::vec3>& positions,
                                        const SpawnGridDef& grid) {
    using nlohmann::json;
    const json about = "Spawn positions of the " + std::string(arena) +
                       ", made by `pombel --tool spawn-positions " + std::string(arena) +
                       "` from the arena's data: every point of the grid on the navigation "
                       "mesh and at least the clearance from every obstacle. Run the tool "
                       "again after changing the arena.";
    const json gridJson = {{"from", grid.from}, {"to", grid.to}, {"clearance", grid.clearance}};
    // The outer object is put together by hand because dumping it whole would sort the keys and
    // could not keep one position to a line. Strings still go through dump for quoting and
    // escaping.
    std::string text = "{\n  \"about\": " + about.dump() +
                       ",\n  \"arena\": " + json(std::string(arena)).dump() +
                       ",\n  \"grid\": " + gridJson.dump() + ",\n  \"positions\": [";
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        text += (i == 0 ? "\n    " : ",\n    ") + json::array({p.x, p.y, p.z}).dump();
    }
    text += positions.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

float SpawnPositionSurvey::FootprintDistance(const NavObstacle& obstacle, glm::vec2 point) {
    const glm::vec2 centre{obstacle.center.x, obstacle.center.z};
    if (obstacle.shape == NavObstacle::Shape::Cylinder)
        return std::max(glm::distance(point, centre) - obstacle.radius, 0.0f);
    // Into the box's own axes: undo its turn about the vertical (a turn by
    // yaw takes local +x to (cos, -sin) in x-z).
    const float yaw = glm::radians(obstacle.yawDegrees);
    const glm::vec2 d = point - centre;
    const glm::vec2 local{d.x * std::cos(yaw) - d.y * std::sin(yaw),
                          d.x * std::sin(yaw) + d.y * std::cos(yaw)};
    // Per axis, this is how far the point lies beyond the box's half size, or 0 within it. For a
    // 2.1 by 0.7 box, local (1.35, 0.75) gives (0.3, 0.4) and so a distance of 0.5 to the corner.
    const glm::vec2 outside =
        glm::max(glm::abs(local) - glm::vec2(obstacle.size.x, obstacle.size.z) / 2.0f, 0.0f);
    return glm::length(outside);
}

} // namespace pombel
