/*
 * Wraps one Detour mesh and its query object, and answers walkability, ray and path questions in
 * world coordinates. Create builds both from a definition, and until it succeeds the queries
 * return empty results or zero. Most questions first snap their points to the mesh through
 * NearestPolygon, which also holds the null check that Raycast and FindPath rely on. The filter is
 * made once and outlives every rebuild, while the mesh and query are replaced together.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshBuilder.h"

namespace pombel {

// PathLength hands NavPolygonRef arrays straight to Detour, so the two types must match exactly; a
// Detour built with 64-bit refs would change dtPolyRef.
static_assert(std::is_same_v<NavPolygonRef, dtPolyRef>, "Detour's polygon refs changed size");

namespace {

// Sizes the stack buffers for polygon routes. A route of 300 polygons is cut to its first 256, so
// FindPath reports it as incomplete.
constexpr int MaxPathPolygons = 256;
constexpr int MaxStraightCorners = 256;
// Draws tried inside the disc before falling back to its centre.
constexpr int RandomPointAttempts = 64;
// How close to the mesh, horizontally, a point must be to count as on it.
constexpr float OnMeshTolerance = 1e-3f;

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    // Height is y, so the vec2 carries x and z; a point straight above another is at distance 0.
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace

NavObstacle NavObstacle::Box(glm::vec3 center, glm::vec3 size, float yawDegrees) {
    // Only the fields a box uses are set; the rest keep their defaults, and shape tells which ones
    // count.
    NavObstacle o;
    o.shape = Shape::Box;
    o.center = center;
    o.size = size;
    o.yawDegrees = yawDegrees;
    return o;
}

NavObstacle NavObstacle::Cylinder(glm::vec3 center, float radius, float height) {
    NavObstacle o;
    o.shape = Shape::Cylinder;
    o.center = center;
    o.radius = radius;
    o.height = height;
    return o;
}

NavMeshDef NavMeshDef::Rectangle(glm::vec2 minCorner, glm::vec2 maxCorner, float height) {
    NavMeshDef def;
    // The corners run round the outline, not row by row: (0, 0) to (4, 2) gives (0, 0), (4, 0),
    // (4, 2), (0, 2). The second number of each is world z.
    def.ground.push_back({{minCorner.x, minCorner.y},
                          {maxCorner.x, minCorner.y},
                          {maxCorner.x, maxCorner.y},
                          {minCorner.x, maxCorner.y}});
    def.groundHeight = height;
    return def;
}

NavMesh::NavMesh() : filter(new dtQueryFilter()) {
    // Every query passes this filter, so polygons without WalkableFlag are invisible to all of
    // them.
    filter->setIncludeFlags(WalkableFlag);
}

NavMesh::~NavMesh() {
    Destroy();
    delete filter;
}

bool NavMesh::Create(const NavMeshDef& def) {
    unsigned char* data = nullptr;
    int size = 0;
    if (!NavMeshBuilder::Build(def, &data, &size)) return false;

    dtNavMesh* newMesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the tile data to the mesh once init succeeds, so from then on
    // freeing the mesh frees the data, and the query failure below must not free it again.
    if (!newMesh || dtStatusFailed(newMesh->init(data, size, DT_TILE_FREE_DATA))) {
        Log::Error("Navigation mesh: Detour could not load the built tile");
        if (newMesh) {
            dtFreeNavMesh(newMesh); // a failed init leaves the data with us
        }
        dtFree(data);
        return false;
    }
    dtNavMeshQuery* newQuery = dtAllocNavMeshQuery();
    if (!newQuery || dtStatusFailed(newQuery->init(newMesh, def.settings.maxSearchNodes))) {
        Log::Error("Navigation mesh: no memory for {} search nodes", def.settings.maxSearchNodes);
        dtFreeNavMeshQuery(newQuery);
        dtFreeNavMesh(newMesh);
        return false;
    }
    // The old mesh goes only after the new mesh and query are both ready, so a failed Create
    // leaves the previous one working.
    Destroy();
    mesh = newMesh;
    query = newQuery;
    definition = def;
    return true;
}

void NavMesh::Destroy() {
    // The query refers to the mesh, so it is freed first. Both calls accept null, and the pointers
    // are reset so that a second Destroy does nothing.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
}

int NavMesh::PolygonCount() const {
    if (!mesh) return 0;
    int count = 0;
    const dtNavMesh& m = *mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        // Tile slots exist up to the maximum whether filled or not; an empty slot has no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

std::optional<NavMeshPoint> NavMesh::NearestPolygon(glm::vec3 position,
                                                    glm::vec3 halfExtents) const {
    if (!query) return std::nullopt;
    dtPolyRef ref = 0;
    float point[3];
    const float center[3] = {position.x, position.y, position.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    // Detour reports success even when the search box holds no polygon, leaving ref at 0, so both
    // the status and ref are tested.
    if (dtStatusFailed(query->findNearestPoly(center, extents, filter, &ref, point)) || !ref)
        return std::nullopt;
    return NavMeshPoint{ref, ToVec(point)};
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 position, glm::vec3 halfExtents) const {
    const auto nearest = NearestPolygon(position, halfExtents);
    if (!nearest) return std::nullopt;
    return nearest->position;
}

std::optional<glm::vec3> NavMesh::PointUnder(glm::vec3 position, float maxHeightDifference) const {
    const glm::vec3 extents{OnMeshTolerance, maxHeightDifference, OnMeshTolerance};
    const auto nearest = NearestPolygon(position, extents);
    // The box only selects candidate polygons, and the nearest point on one may lie outside it, so
    // both distances are measured again. With the tolerance of 0.001, a point 0.01 beside the mesh
    // edge is rejected.
    if (!nearest || HorizontalDistance(nearest->position, position) > OnMeshTolerance ||
        std::abs(nearest->position.y - position.y) > maxHeightDifference) {
        return std::nullopt;
    }
    return nearest->position;
}

bool NavMesh::IsOnMesh(glm::vec3 position, float maxHeightDifference) const {
    return PointUnder(position, maxHeightDifference).has_value();
}

std::optional<glm::vec3> NavMesh::RandomPointInRadius(glm::vec3 center, float radius,
                                                      Random& random) const {
    if (!query || radius < 0.0f) return std::nullopt;
    const float heightReach = definition.settings.agentHeight + definition.settings.agentMaxClimb;
    // Uniform over the disc: draw, and keep the first draw the mesh covers.
    for (int i = 0; i < RandomPointAttempts; ++i) {
        // Uses between 1 and 64 draws depending on how much of the disc is walkable, so the mesh's
        // shape affects what later users of the same random source get.
        const glm::vec2 offset = random.InsideUnitCircle() * radius;
        const glm::vec3 sample{center.x + offset.x, center.y, center.z + offset.y};
        if (const auto onMesh = PointUnder(sample, heightReach)) return onMesh;
    }
    // Barely any of the disc is walkable: the mesh point nearest its centre, if inside.
    const auto nearest = NearestPoint(center, {radius, heightReach, radius});
    // The search box reaches past the disc at its corners: with radius 2, a point offset by (1.9,
    // 1.9) is inside the box but about 2.69 away, so it is refused.
    if (nearest && HorizontalDistance(*nearest, center) <= radius) return nearest;
    return std::nullopt;
}

std::optional<NavMeshHit> NavMesh::Raycast(glm::vec3 from, glm::vec3 to) const {
    const auto origin = NearestPolygon(from, DefaultHalfExtents);
    if (!origin) return std::nullopt;
    const glm::vec3 start = origin->position;
    const dtPolyRef startRef = origin->polygon;
    const float startPos[3] = {start.x, start.y, start.z};
    // The ray runs level from the snapped start; the target's height plays no part.
    const float endPos[3] = {to.x, start.y, to.z};
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[MaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(query->raycast(startRef, startPos, endPos, filter, &t, normal, visited,
                                      &visitedCount, MaxPathPolygons))) {
        return std::nullopt;
    }
    // Empty means either that nothing blocked the ray or that no start point was found on the
    // mesh, so callers can't tell these apart.
    if (t >= 1.0f) return std::nullopt; // got there
    NavMeshHit hit;
    const glm::vec3 end = ToVec(endPos);
    // t is the fraction of the way covered: from x = 0 to x = 10 with t = 0.4, the hit is at x = 4
    // and the distance is 4, measured from the snapped start.
    hit.position = start + (end - start) * t;
    hit.normal = ToVec(normal);
    hit.distance = glm::length(hit.position - start);
    return hit;
}

std::optional<NavPath> NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
    const auto origin = NearestPolygon(from, DefaultHalfExtents);
    const auto target = NearestPolygon(to, DefaultHalfExtents);
    if (!origin || !target) return std::nullopt;
    const glm::vec3 start = origin->position;
    glm::vec3 end = target->position;
    const dtPolyRef startRef = origin->polygon;
    const dtPolyRef endRef = target->polygon;
    dtPolyRef polygons[MaxPathPolygons];
    int count = 0;
    const float startPos[3] = {start.x, start.y, start.z};
    const float endPos[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(query->findPath(startRef, endRef, startPos, endPos, filter, polygons, &count,
                                       MaxPathPolygons)) ||
        count == 0) {
        return std::nullopt;
    }
    NavPath path;
    // When the target can't be reached, Detour still succeeds with a route to the polygon it found
    // closest, so comparing the last polygon is what reveals a partial path.
    path.complete = polygons[count - 1] == endRef;
    if (!path.complete) {
        float closest[3];
        if (dtStatusSucceed(
                query->closestPointOnPoly(polygons[count - 1], endPos, closest, nullptr))) {
            // The path now ends at the point of the last reached polygon nearest the target, so
            // corners and length describe ground that can be walked.
            end = ToVec(closest);
        }
    }
    float corners[MaxStraightCorners * 3];
    int cornerCount = 0;
    const float finalPos[3] = {end.x, end.y, end.z};
    query->findStraightPath(startPos, finalPos, polygons, count, corners, nullptr, nullptr,
                            &cornerCount, MaxStraightCorners);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(ToVec(&corners[i * 3]));
    // Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) give 3 + 4 = 7; a single corner gives 0.
    for (size_t i = 1; i < path.corners.size(); ++i)
        path.length += glm::distance(path.corners[i - 1], path.corners[i]);
    return path;
}

float NavMesh::PathLength(glm::vec3 start, glm::vec3 end, const NavPolygonRef* polygons,
                          int count) const {
    if (!query || count <= 0) return 0.0f;
    float corners[MaxStraightCorners * 3];
    int cornerCount = 0;
    const float startPos[3] = {start.x, start.y, start.z};
    const float endPos[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(query->findStraightPath(startPos, endPos, polygons, count, corners, nullptr,
                                               nullptr, &cornerCount, MaxStraightCorners)) ||
        cornerCount == 0) {
        // Without corners the straight distance stands in, so a valid polygon list still gives a
        // usable length.
        return glm::distance(start, end);
    }
    // Counts any gap between the given start and the first corner, which is 0 when start already
    // lies on the first polygon.
    float length = glm::distance(start, ToVec(corners));
    for (int i = 1; i < cornerCount; ++i)
        length += glm::distance(ToVec(&corners[(i - 1) * 3]), ToVec(&corners[i * 3]));
    // A path with more corners than the buffer: the rest as the crow flies.
    length += glm::distance(ToVec(&corners[(cornerCount - 1) * 3]), end);
    return length;
}

} // namespace pombel
