/*
 * Turns an arena's flat ground polygons and its obstacles into the bytes of one Detour tile.
 * Settings are checked first, then the ground is cut into triangles and rasterised into voxels.
 * Obstacles are marked on the compact copy of those voxels, the agent radius is eroded from what
 * is left, and regions, contours, polygons and a detail mesh follow, each made from earlier
 * results. The order is fixed, since each Recast step reads what the ones before it wrote. A
 * failure at any stage ends the build with no data handed out.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace pombel {
namespace {

// The voxel grid of one tile; beyond this the cell size is too fine for
// the arena.
constexpr long MaxGridCells = 4096L * 4096L;
// Extra room under and over the ground in the voxel grid.
constexpr float GridMargin = 1.0f;
// The ground is put this fraction of a cell under a cell boundary: its
// voxels then top out at its own height, not up to a cell above it, and
// agents stand on the ground itself.
constexpr float GroundBelowBoundary = 1e-3f;
// Polygon ears thinner than this are degenerate.
constexpr float MinEarArea = 1e-7f;

// Recast's own messages go to our log.
class RecastLog final : public rcContext {
public:
    // True switches logging on; with it off, rcContext drops messages before they reach doLog.
    RecastLog() : rcContext(true) {}

protected:
    // Recast passes the text with its length, so the view is bounded by that and not by a
    // terminator. Progress messages match neither branch and are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            Log::Error("Navigation mesh build: {}", std::string_view(message, length));
        } else if (category == RC_LOG_WARNING) {
            Log::Warning("Navigation mesh build: {}", std::string_view(message, length));
        }
    }
};

// One deleter with an overload per Recast type: the pointer's type picks the free function that
// pairs with its rcAlloc call. Plain delete would bypass Recast's allocator.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T> using RecastPtr = std::unique_ptr<T, RecastFree>;

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise with the
// second coordinate pointing up, 0 when the points are in line. For (0,0), (1,0), (0,1) it gives
// 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise; the other winding would flip the signs. Points on an edge
// count as inside, so a corner that merely touches an ear still blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// The documented range of each build setting. Recast trusts its inputs: a
// huge agent radius gives a grid of no cells and a write outside it, a tiny
// cell size a grid too big to allocate.
struct SettingRange {
    const char* name;
    float value;
    float min;
    float max;
    bool zeroAllowed; // 0 picks a value derived from the others
};

constexpr float MaxAgentRadius = NavMeshBuildSettings::MaxAgentRadius;
constexpr float MaxAgentHeight = NavMeshBuildSettings::MaxAgentHeight;
constexpr float MaxClimb = 100.0f;
constexpr float MinSlope = 0.1f;
constexpr float MaxSlope = 89.9f;
constexpr float MinCellSize = 0.01f;
constexpr float MinCellHeight = 0.005f;
constexpr float MaxCellSize = 10.0f;
constexpr float MaxRegionSide = 1000.0f; // cells
constexpr float MaxEdgeLength = 1000.0f; // world units
constexpr float MaxEdgeError = 100.0f;   // cells
constexpr float MaxDetailDistance = 1000.0f;
constexpr int MaxSearchNodes = 65535; // Detour's node pool index limit
// Erosion keeps distances in a byte: twice the radius in cells must fit.
constexpr int MaxWalkableRadiusCells = 127;
// Limits how large an arena may be at a given cell size: with cells of 0.25, 4096 a side is 1024
// world units.
constexpr int MaxGridSide = 4096;

// Stops at the first setting out of range, so one call logs one problem. Only the given values are
// checked; sizes derived from a 0 are judged later through the grid they lead to, in ValidGrid.
bool ValidSettings(const NavMeshBuildSettings& s) {
    const SettingRange ranges[] = {
        {"agent radius", s.agentRadius, NavMeshBuildSettings::MinAgentSize, MaxAgentRadius, false},
        {"agent height", s.agentHeight, NavMeshBuildSettings::MinAgentHeight, MaxAgentHeight,
         false},
        {"agent max climb", s.agentMaxClimb, 0.0f, MaxClimb, false},
        {"agent max slope", s.agentMaxSlopeDegrees, MinSlope, MaxSlope, false},
        {"cell size", s.cellSize, MinCellSize, MaxCellSize, true},
        {"cell height", s.cellHeight, MinCellHeight, MaxCellSize, true},
        {"region min size", s.regionMinSize, 0.0f, MaxRegionSide, false},
        {"region merge size", s.regionMergeSize, 0.0f, MaxRegionSide, false},
        {"edge max length", s.edgeMaxLength, 0.0f, MaxEdgeLength, false},
        {"edge max error", s.edgeMaxError, 0.0f, MaxEdgeError, false},
        {"detail sample distance", s.detailSampleDistance, 0.0f, MaxDetailDistance, false},
        {"detail sample max error", s.detailSampleMaxError, 0.0f, MaxEdgeError, false},
    };
    for (const SettingRange& r : ranges) {
        // NaN fails both comparisons, so it counts as out of range and is refused along with the
        // infinities.
        const bool inRange = r.value >= r.min && r.value <= r.max;
        if (inRange || (r.zeroAllowed && r.value == 0.0f)) continue;
        Log::Error("Navigation mesh settings: {} {} is out of range ({}..{}{}); no mesh built",
                   r.name, r.value, r.min, r.max, r.zeroAllowed ? ", or 0" : "");
        return false;
    }
    // The integer settings are apart from the table because it holds floats. Fewer than 3 corners
    // make no polygon, and Detour's polygons have room for DT_VERTS_PER_POLYGON.
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON || s.maxSearchNodes < 1 ||
        s.maxSearchNodes > MaxSearchNodes) {
        Log::Error("Navigation mesh settings: corners per polygon {} (3..{}) or search nodes {} "
                   "(1..{}) out of range; no mesh built",
                   s.vertsPerPoly, DT_VERTS_PER_POLYGON, s.maxSearchNodes, MaxSearchNodes);
        return false;
    }
    return true;
}

// Checks the voxel grid before Recast allocates it, in doubles so that no
// count overflows on the way.
bool ValidGrid(const rcConfig& cfg) {
    // Rounds to the nearest cell as rcCalcGridSize does, so the numbers checked are those used
    // later. 20 units at 0.25 give 80 cells; 0.1 units give 0 and are refused.
    const double width = std::floor((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs + 0.5);
    const double depth = std::floor((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs + 0.5);
    const double layers = std::ceil((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch);
    // Written as a negated "in range" so that a NaN, which fails every comparison, lands in the
    // error branch.
    if (!(width >= 1.0 && depth >= 1.0 && width <= MaxGridSide && depth <= MaxGridSide &&
          width * depth <= static_cast<double>(MaxGridCells))) {
        Log::Error("Navigation mesh grid of {}x{} cells is out of range (1..{} a side, {} in "
                   "all); change the cell size or the agent radius",
                   width, depth, MaxGridSide, MaxGridCells);
        return false;
    }
    // Recast keeps span heights in a few bits, which caps the layers. The radius cap comes from
    // erosion's doubled distance: 127 cells give 254, while 128 would give 256 and wrap round in a
    // byte.
    if (!(layers <= RC_SPAN_MAX_HEIGHT) || cfg.walkableRadius > MaxWalkableRadiusCells) {
        Log::Error("Navigation mesh grid of {} cell layers or an agent radius of {} cells is out "
                   "of range (at most {} and {}); change the cell size",
                   layers, cfg.walkableRadius, RC_SPAN_MAX_HEIGHT, MaxWalkableRadiusCells);
        return false;
    }
    return true;
}

// Flat arrays in the layout Recast reads: three floats a vertex, three indices a triangle. The
// indices count vertices, not floats.
struct Soup {
    std::vector<float> vertices; // x, y, z
    std::vector<int> triangles;
};

// Appends each usable polygon to the soup. A degenerate one is logged and left out without failing
// the build; it fails only when there is no ground or no triangle at all.
bool BuildGround(const NavMeshDef& def, Soup& soup) {
    if (def.ground.empty()) {
        Log::Error("Navigation mesh has no walkable ground");
        return false;
    }
    for (size_t p = 0; p < def.ground.size(); ++p) {
        const std::vector<glm::vec2>& polygon = def.ground[p];
        const std::vector<int> triangles = NavMeshBuilder::Triangulate(polygon);
        if (triangles.empty()) {
            Log::Error("Navigation ground polygon {} is degenerate ({} corners); skipped", p,
                       polygon.size());
            continue;
        }
        // Triangulate numbers corners from 0 within its polygon, so the indices are shifted by the
        // vertices already stored. After a first polygon of four corners, the next one starts at
        // 4. It has to be read before the new vertices go in.
        const int base = static_cast<int>(soup.vertices.size() / 3);
        for (const glm::vec2& v : polygon) {
            soup.vertices.insert(soup.vertices.end(), {v.x, def.groundHeight, v.y});
        }
        // Swapping the last two indices turns the counter-clockwise triples round: with a base of
        // 4, the triple 3, 0, 1 is stored as 7, 5, 4.
        for (size_t t = 0; t < triangles.size(); t += 3) {
            // Recast wants the normal up: clockwise seen from above in (x, z).
            soup.triangles.insert(
                soup.triangles.end(),
                {base + triangles[t], base + triangles[t + 2], base + triangles[t + 1]});
        }
    }
    if (soup.triangles.empty()) {
        Log::Error("Navigation mesh has no usable ground polygon");
        return false;
    }
    return true;
}

// Obstacles become unwalkable before erosion. Each is cut wherever it
// stands in an agent's way: from an agent height below its bottom to its top.
void MarkObstacles(rcContext& ctx, const NavMeshDef& def, rcCompactHeightfield& chf) {
    const float agentHeight = def.settings.agentHeight;
    for (const NavObstacle& o : def.obstacles) {
        if (o.shape == NavObstacle::Shape::Cylinder) {
            // Lowering the base by an agent height and adding the same to the height leaves the
            // top where it was. With a centre at 1, a height of 2 and an agent of 2, the cut runs
            // from -2 to 2.
            const float base[3] = {o.center.x, o.center.y - o.height * 0.5f - agentHeight,
                                   o.center.z};
            rcMarkCylinderArea(&ctx, base, o.radius, o.height + agentHeight, RC_NULL_AREA, chf);
            continue;
        }
        const float yaw = glm::radians(o.yawDegrees);
        // At a yaw of 90 degrees right is (0, -1) and forward (1, 0), so a box of size 4 by 2 in x
        // and z covers 2 by 4 in the world.
        const glm::vec2 right{std::cos(yaw), -std::sin(yaw)};  // the box's local x in (x, z)
        const glm::vec2 forward{std::sin(yaw), std::cos(yaw)}; // its local z
        const glm::vec2 half{o.size.x * 0.5f, o.size.z * 0.5f};
        const glm::vec2 middle{o.center.x, o.center.z};
        const std::array<glm::vec2, 4> corners{
            middle - right * half.x - forward * half.y, middle + right * half.x - forward * half.y,
            middle + right * half.x + forward * half.y, middle - right * half.x + forward * half.y};
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            verts[i * 3 + 0] = corners[i].x;
            // Recast takes only the outline in x and z from these corners; the vertical range
            // comes from bottom and top below.
            verts[i * 3 + 1] = o.center.y;
            verts[i * 3 + 2] = corners[i].y;
        }
        // With an agent height of 2, a box whose underside is 1.5 above the ground is cut from 0.5
        // below it, so the ground under it is blocked. An underside at 2.5 starts the cut at 0.5
        // above, and agents may pass beneath.
        const float bottom = o.center.y - o.size.y * 0.5f - agentHeight;
        const float top = o.center.y + o.size.y * 0.5f;
        rcMarkConvexPolyArea(&ctx, verts, 4, bottom, top, RC_NULL_AREA, chf);
    }
}

} // namespace

// Clips ears one at a time until three corners are left. Triples index into the polygon and come
// out counter-clockwise whichever way it was wound. For the square (0,0), (4,0), (4,4), (0,4) the
// first ear is 3, 0, 1 and the rest is 1, 2, 3.
std::vector<int> NavMeshBuilder::Triangulate(const std::vector<glm::vec2>& polygon) {
    std::vector<int> triangles;
    const int n = static_cast<int>(polygon.size());
    if (n < 3) return triangles;
    float area = 0.0f;
    // Sums to twice the signed area, 32 for a 4 by 4 square; the sign tells the winding.
    for (int i = 0; i < n; ++i)
        area += Cross({0, 0}, polygon[i], polygon[(i + 1) % n]);
    if (std::abs(area) <= MinEarArea) return triangles;

    // Ear clipping over a counter-clockwise index ring.
    std::vector<int> ring(n);
    // A clockwise polygon is walked backwards, 3, 2, 1, 0 for four corners, so the tests below can
    // take a positive cross product to mean a convex corner.
    for (int i = 0; i < n; ++i)
        ring[i] = area > 0.0f ? i : n - 1 - i;
    int guard = 0;
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        const int m = static_cast<int>(ring.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            const int ia = ring[(i + m - 1) % m];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % m];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross(a, b, c) <= MinEarArea) continue; // reflex or flat corner
            bool blocked = false;
            // An ear may be cut off only if no other remaining corner lies in it; otherwise the
            // triangle would reach outside the polygon.
            for (int j = 0; j < m && !blocked; ++j) {
                const int k = ring[j];
                if (k == ia || k == ib || k == ic) continue;
                blocked = InTriangle(polygon[k], a, b, c);
            }
            if (blocked) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            // The erase shifts the indices after i, so the search starts again on the shorter
            // ring.
            break;
        }
        if (!clipped) return {}; // self-intersecting
    }
    if (ring.size() == 3) {
        // A last triangle too thin to matter is left out, while the ears already clipped are kept.
        if (Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > MinEarArea)
            triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    }
    return triangles;
}

// Both outputs are cleared first, so a caller sees null and 0 after an early return. The Recast
// objects are held by RecastPtr and freed on whichever return is taken.
bool NavMeshBuilder::Build(const NavMeshDef& def, unsigned char** data, int* dataSize) {
    *data = nullptr;
    *dataSize = 0;
    const NavMeshBuildSettings& s = def.settings;
    if (!ValidSettings(s)) return false;
    Soup soup;
    if (!BuildGround(def, soup)) return false;

    RecastLog ctx;
    rcConfig cfg{};
    // With the default radius of 0.5 the cells are 0.25 wide and 0.125 high; the conversions below
    // depend on both.
    cfg.cs = s.cellSize > 0.0f ? s.cellSize : s.agentRadius * 0.5f;
    cfg.ch = s.cellHeight > 0.0f ? s.cellHeight : cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
    // Height and radius round up and climb rounds down, so voxel rounding never grants an agent
    // more than its settings allow. The defaults give 16 cells of height, 3 of climb (3.2 rounded
    // down) and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Recast wants areas in cells while the settings give sides, hence the squares: 8 becomes 64
    // and 20 becomes 400.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    // A spacing under 0.9 cells is passed as 0, which turns interior height sampling off; the
    // default 6 becomes 1.5 world units.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    const int triangleCount = static_cast<int>(soup.triangles.size() / 3);
    // The bounds come from the ground alone, so obstacles beyond it do not enlarge the grid.
    rcCalcBounds(soup.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Takes the margin as a whole number of cells, then lifts the floor by a thousandth of a cell.
    // With cells 0.125 high the ground is 7.999 cells up, so its voxels fill layer 7 and top out
    // at 8. At exactly 8 they would fill the layer above.
    cfg.bmin[1] =
        def.groundHeight - std::ceil(GridMargin / cfg.ch) * cfg.ch + GroundBelowBoundary * cfg.ch;
    cfg.bmax[1] += s.agentHeight + GridMargin;
    // Must come before rcCalcGridSize, which casts the counts to int, and before the height field
    // is allocated.
    if (!ValidGrid(cfg)) return false;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        Log::Error("Navigation mesh build: no memory for the height field");
        return false;
    }
    // Areas start at 0, unwalkable, and the next call marks those whose normal points up within
    // the slope limit. A triangle wound the other way would stay at 0, which is why BuildGround
    // turns them.
    std::vector<unsigned char> areas(triangleCount, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.vertices.data(), vertexCount,
                            soup.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, soup.triangles.data(),
                              areas.data(), triangleCount, *solid, cfg.walkableClimb)) {
        return false;
    }
    // These filters change the spans of the solid field, so they have to run before the compact
    // field is built from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return false;
    }
    // The compact field holds what the later steps need, so the solid one is freed early to keep
    // peak memory down.
    solid.reset();
    MarkObstacles(ctx, def, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // rcBuildRegions grows its regions from this distance field, so it is computed after erosion
    // has settled the walkable area. The border size of 0 there fits a single tile with no
    // neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return false;
    }
    // An empty contour set is not a failure to Recast, so it is caught here, where the likely
    // cause can be logged.
    if (contours->nconts == 0) {
        Log::Error("Navigation mesh has no walkable area left once obstacles and the agent "
                   "radius ({}) are taken off",
                   s.agentRadius);
        return false;
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return false;
    }
    if (polys->npolys == 0) {
        Log::Error("Navigation mesh has no walkable area left once obstacles and the agent "
                   "radius ({}) are taken off",
                   s.agentRadius);
        return false;
    }
    // Detour stores vertex indices in 16 bits and refuses 0xffff or more; checking first lets the
    // log give the count.
    if (polys->nverts >= 0xffff) {
        Log::Error("Navigation mesh has too many vertices ({}) for one tile", polys->nverts);
        return false;
    }
    // Recast leaves the flags at 0, and a Detour filter passes only polygons sharing a flag with
    // its include mask. Without this loop, queries that include WalkableFlag would find nothing.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? NavMesh::WalkableFlag : 0;
    }

    // The parameters only point into polys and detail, so both must outlive the
    // dtCreateNavMeshData call.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent's sizes in world units, so these come from the settings and not from
    // the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree lets box lookups, such as finding the nearest polygon, skip most of
    // the tile instead of testing each polygon.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, data, dataSize)) {
        Log::Error("Navigation mesh build: Detour refused the polygon mesh");
        return false;
    }
    return true;
}

} // namespace pombel
