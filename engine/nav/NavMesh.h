#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace pombel {

class Random;

// A polygon of the mesh, as Detour names it.
using NavPolygonRef = unsigned int;

// Something agents walk around: an upright box turned about the vertical,
// or an upright cylinder. `center` is the middle of the volume.
struct NavObstacle {
    enum class Shape { Box, Cylinder };

    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box
    float yawDegrees = 0; // box, as Transform::SetEulerAngles turns it
    float radius = 0.5f;  // cylinder
    float height = 2.0f;  // cylinder

    static NavObstacle Box(glm::vec3 center, glm::vec3 size, float yawDegrees = 0.0f);
    static NavObstacle Cylinder(glm::vec3 center, float radius, float height);
};

// How the mesh is voxelised and simplified. Agent radius and height are
// settings of the game; the mesh keeps agents of that size clear of walls
// and obstacles. A cell size of 0 picks half the agent radius.
struct NavMeshBuildSettings {
    // The agent sizes a build accepts (the full table of ranges is in the
    // builder); settings from outside are checked against these first.
    static constexpr float MinAgentSize = 0.01f;
    static constexpr float MaxAgentRadius = 50.0f;
    static constexpr float MinAgentHeight = 0.005f;
    static constexpr float MaxAgentHeight = 100.0f;

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlopeDegrees = 45.0f;
    float cellSize = 0.0f;
    float cellHeight = 0.0f;       // 0: half the cell size
    float regionMinSize = 8.0f;    // cells per side; smaller islands are dropped
    float regionMergeSize = 20.0f; // cells per side; smaller regions merge
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    int vertsPerPoly = 6;
    float detailSampleDistance = 6.0f; // in cells
    float detailSampleMaxError = 1.0f; // in cell heights
    int maxSearchNodes = 2048;
};

// The walkable ground of an arena: flat polygons on the x-z plane (simple,
// either winding; x in .x, z in .y) at one height, and the obstacles on it.
struct NavMeshDef {
    std::vector<std::vector<glm::vec2>> ground;
    float groundHeight = 0.0f;
    std::vector<NavObstacle> obstacles;
    NavMeshBuildSettings settings;

    static NavMeshDef Rectangle(glm::vec2 minCorner, glm::vec2 maxCorner, float height = 0.0f);
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// A point of the mesh and the polygon it lies in.
struct NavMeshPoint {
    NavPolygonRef polygon = 0;
    glm::vec3 position{0.0f};
};

struct NavPath {
    std::vector<glm::vec3> corners; // from the start to the end, both included
    float length = 0.0f;
    bool complete = true; // false: the end is as near as the mesh gets
};

// A navigation mesh built with Recast and queried with Detour: one tile
// covering the arena. Build it with Create; a failed build logs why and
// leaves the mesh as it was.
class NavMesh {
public:
    static constexpr uint16_t WalkableFlag = 1;
    // Finding the nearest point looks this far round the point, horizontally
    // and vertically, unless told otherwise.
    static constexpr glm::vec3 DefaultHalfExtents{2.0f, 4.0f, 2.0f};

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool Create(const NavMeshDef& def);
    void Destroy();
    bool IsValid() const { return mesh != nullptr; }
    const NavMeshDef& Definition() const { return definition; }
    int PolygonCount() const;

    // The nearest point of the mesh within `halfExtents` of `position`.
    std::optional<glm::vec3> NearestPoint(glm::vec3 position,
                                          glm::vec3 halfExtents = DefaultHalfExtents) const;
    // Whether the mesh lies right under (or over) `position`, within
    // `maxHeightDifference` of it.
    bool IsOnMesh(glm::vec3 position, float maxHeightDifference = 0.5f) const;
    // A point of the mesh within `radius` (horizontally) of `center`, drawn
    // uniformly over the disc's walkable part; none if the disc holds none.
    std::optional<glm::vec3> RandomPointInRadius(glm::vec3 center, float radius,
                                                 Random& random) const;
    // Walks the straight line from `from` (brought onto the mesh) towards
    // `to`; the hit is where an edge of the mesh stops it, none when it gets
    // there.
    std::optional<NavMeshHit> Raycast(glm::vec3 from, glm::vec3 to) const;
    std::optional<NavPath> FindPath(glm::vec3 from, glm::vec3 to) const;

    // For the navigation system: the polygon nearest `position` and its
    // point nearest it; none when no polygon lies within `halfExtents`.
    std::optional<NavMeshPoint> NearestPolygon(glm::vec3 position, glm::vec3 halfExtents) const;
    // Length of the string-pulled path from `start` to `end` through
    // `polygons`.
    float PathLength(glm::vec3 start, glm::vec3 end, const NavPolygonRef* polygons,
                     int count) const;
    dtNavMesh* Detour() const { return mesh; }
    const dtNavMeshQuery* Query() const { return query; }
    // The corridor's moves take a query they may change (its search nodes).
    dtNavMeshQuery* Query() { return query; }
    const dtQueryFilter& Filter() const { return *filter; }

private:
    // The mesh point right under (or over) `position`, within
    // `maxHeightDifference` of it.
    std::optional<glm::vec3> PointUnder(glm::vec3 position, float maxHeightDifference) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter* filter = nullptr;
    NavMeshDef definition;
};

} // namespace pombel
