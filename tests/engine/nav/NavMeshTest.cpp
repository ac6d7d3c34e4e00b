/*
 * Builds navigation meshes from ground polygons and obstacles and checks the queries on them
 * directly, with no world or agents involved. The query tests share one mesh of the walled arena
 * and compare results with distances worked out by hand, with tolerances because the mesh is built
 * from cells. Queries that find nothing return an empty optional, so tests assert a result before
 * reading it. Further tests feed bad definitions to a mesh that is already built, and check the
 * triangles that polygons are cut into.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestScene.h"

namespace pombel {
namespace {

using test::Flat;

class WalledMesh : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mesh.Create(test::WalledArena())); }
    NavMesh mesh;
};

TEST_F(WalledMesh, ObstaclesAndEdgesKeepTheAgentRadiusClear) {
    EXPECT_TRUE(mesh.IsOnMesh({-5, 0, 0}));
    EXPECT_TRUE(mesh.IsOnMesh({5, 0, 7}));
    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}));     // inside the wall
    EXPECT_FALSE(mesh.IsOnMesh({-0.8f, 0, 0})); // within a radius of it
    EXPECT_FALSE(mesh.IsOnMesh({9.8f, 0, 0}));  // within a radius of the edge
    // Height counts too: a point over walkable ground is not on the mesh when it is 3 units up.
    EXPECT_FALSE(mesh.IsOnMesh({-5, 3, 0}));    // far above the ground

    const auto nearest = mesh.NearestPoint({-0.2f, 0, 2});
    ASSERT_TRUE(nearest);
    // The wall's left face is at x = -0.5 and the radius of 0.5 comes off it, so a point inside
    // the wall, left of its middle, is brought to x = -1.
    EXPECT_NEAR(nearest->x, -1.0f, 0.15f);
    EXPECT_NEAR(nearest->z, 2.0f, 0.15f);
    EXPECT_NEAR(nearest->y, 0.0f, 0.01f);
    EXPECT_FALSE(mesh.NearestPoint({40, 0, 40}));
}

TEST_F(WalledMesh, PathGoesRoundTheWall) {
    const auto path = mesh.FindPath({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->complete);
    // Round an end of the wall, kept a radius clear: at least twice the way
    // from (+-5, 0) to (0, 6.5), at most round the square corners (+-1, 6.5).
    EXPECT_GT(path->length, 2.0f * std::sqrt(25.0f + 6.5f * 6.5f));
    EXPECT_LT(path->length, 2.0f * std::sqrt(16.0f + 6.5f * 6.5f) + 2.0f);
    // Start, goal and at least one turn between them; two corners would mean a straight line
    // through the wall.
    EXPECT_GE(path->corners.size(), 3u);
    for (const glm::vec3& corner : path->corners)
        EXPECT_TRUE(mesh.IsOnMesh(corner)) << corner.x << ", " << corner.z;
}

TEST_F(WalledMesh, RaycastStopsAtTheWallOnly) {
    const auto blocked = mesh.Raycast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(blocked);
    // The ray ends where the mesh does, at x = -1 and not at the wall's face, so it travels 4 from
    // x = -5. The normal points back towards the start.
    EXPECT_NEAR(blocked->position.x, -1.0f, 0.15f);
    EXPECT_NEAR(blocked->distance, 4.0f, 0.15f);
    EXPECT_NEAR(blocked->normal.x, -1.0f, 0.01f);
    // An empty result means that the way is clear: at z = 8 the line passes beyond the wall's end.
    EXPECT_FALSE(mesh.Raycast({-5, 0, 8}, {5, 0, 8}));
}

struct DiscCase {
    const char* name;
    glm::vec3 center;
    float radius;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of DiscCase. Without it the parameter is printed as raw bytes.
void PrintTo(const DiscCase& disc, std::ostream* out) {
    *out << disc.name;
}

// Takes the mesh from the fixture and adds the parameter through the interface, because
// TestWithParam would bring in a second Test base.
class RandomPointInRadius : public WalledMesh, public ::testing::WithParamInterface<DiscCase> {};

// The spawn-position tool's draw: every point lies on the mesh and within
// the radius, and the draws spread over the disc.
TEST_P(RandomPointInRadius, PointsAreOnTheMeshAndWithinTheRadius) {
    const DiscCase& c = GetParam();
    Random random(7);
    std::set<std::pair<int, int>> cells;
    constexpr int Draws = 200;
    for (int i = 0; i < Draws; ++i) {
        const auto p = mesh.RandomPointInRadius(c.center, c.radius, random);
        ASSERT_TRUE(p);
        EXPECT_TRUE(mesh.IsOnMesh(*p));
        EXPECT_LE(Flat(*p, c.center), c.radius + 1e-3f);
        // Sorts the points into squares of 0.25: x = 1.3 falls in column 5. Flooring keeps -0.1
        // and 0.1 apart, in columns -1 and 0, where a plain cast would put both in 0.
        cells.insert(
            {static_cast<int>(std::floor(p->x * 4)), static_cast<int>(std::floor(p->z * 4))});
    }
    // At least 51 different squares out of 200 draws. The tightest case is the disc of radius 1,
    // which touches only about 60 squares, so draws that cluster would fail there first.
    EXPECT_GT(cells.size(), Draws / 4u);
}

// The first disc is centred inside the wall, the second hangs over the arena's edge and the third
// is walkable throughout. The first two show that points off the mesh are never handed out.
INSTANTIATE_TEST_SUITE_P(Discs, RandomPointInRadius,
                         ::testing::Values(DiscCase{"AcrossTheWall", {0, 0, 0}, 3.0f},
                                           DiscCase{"OverTheCorner", {9, 0, 9}, 4.0f},
                                           DiscCase{"InsideOneRoom", {-5, 0, -5}, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalledMesh, RandomPointFarFromTheMeshIsNone) {
    Random random(3);
    EXPECT_FALSE(mesh.RandomPointInRadius({30, 0, 30}, 2.0f, random));
    // The disc reaches in to x = 9.2 and the mesh ends near 9.5, so only a strip about 0.3 wide
    // can supply the point.
    const auto nearEdge = mesh.RandomPointInRadius({11, 0, 0}, 1.8f, random);
    ASSERT_TRUE(nearEdge); // a sliver of the disc is walkable
    EXPECT_LE(Flat(*nearEdge, {11, 0, 0}), 1.8f);
}

// Far off the mesh nothing is found and nothing is made up.
TEST_F(WalledMesh, PointsFarOffTheMeshFindNothing) {
    constexpr glm::vec3 Far{40, 0, 40};
    EXPECT_FALSE(mesh.NearestPolygon(Far, NavMesh::DefaultHalfExtents));
    EXPECT_FALSE(mesh.NearestPoint(Far));
    EXPECT_FALSE(mesh.IsOnMesh(Far));
    // A ray whose start is off the mesh gives an empty result as well, the same answer as a clear
    // way. A caller that needs to tell them apart has to check the start first.
    EXPECT_FALSE(mesh.Raycast(Far, {5, 0, 0}));
    EXPECT_FALSE(mesh.FindPath(Far, {5, 0, 0}));
    EXPECT_FALSE(mesh.FindPath({5, 0, 0}, Far));

    const auto near = mesh.NearestPolygon({5, 0.5f, 5}, NavMesh::DefaultHalfExtents);
    ASSERT_TRUE(near);
    // Polygon 0 stands for none, so a real find never carries it.
    EXPECT_NE(near->polygon, 0u);
    EXPECT_LT(Flat(near->position, {5, 0, 5}), 1e-3f);
    EXPECT_NEAR(near->position.y, 0.0f, 0.01f);
}

struct BadBuildCase {
    const char* label;
    NavMeshDef def;
    const char* message;
};

NavMeshDef Covered() {
    // The square's corners lie about 2.83 from its centre, within the cylinder's 3, so no ground
    // is left to walk on.
    NavMeshDef def = NavMeshDef::Rectangle({-2, -2}, {2, 2});
    def.obstacles.push_back(NavObstacle::Cylinder({0, 1, 0}, 3.0f, 2.0f));
    return def;
}

NavMeshDef BadRadius() {
    NavMeshDef def = NavMeshDef::Rectangle({-2, -2}, {2, 2});
    def.settings.agentRadius = 0.0f;
    return def;
}

// A 4 x 4 square with one setting changed.
NavMeshDef With(void (*change)(NavMeshBuildSettings&)) {
    NavMeshDef def = NavMeshDef::Rectangle({-2, -2}, {2, 2});
    // change is a plain function pointer: lambdas without captures convert to it, ones with
    // captures do not.
    change(def.settings);
    return def;
}

NavMeshDef Flat2() {
    NavMeshDef def;
    // All three points lie on one line, so the polygon has corners but no area.
    def.ground.push_back({{0, 0}, {1, 1}, {2, 2}});
    return def;
}

class BadBuild : public ::testing::TestWithParam<BadBuildCase> {};

TEST_P(BadBuild, FailsWithAReasonAndKeepsTheOldMesh) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Create(test::WalledArena()));
    // Opened after the good build, so it holds only what the failing one logs.
    LogCapture log;
    EXPECT_FALSE(mesh.Create(GetParam().def));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, GetParam().message));
    EXPECT_TRUE(mesh.IsValid());
    // This point is outside the 4 x 4 square used by most of the bad definitions, so it can only
    // be found if the arena's mesh is still in place.
    EXPECT_TRUE(mesh.IsOnMesh({-5, 0, 0}));
}

// Each case expects its own piece of the error text, so a definition refused for another reason
// still fails the test. NaN needs a case of its own because every ordered comparison with it is
// false, so it slips past a test for too small or too large. In GridOfNoCells, cells of 10 do not
// fit in a side of 4, which leaves a grid of 0x0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBuild,
    ::testing::Values(
        BadBuildCase{"NoGround", NavMeshDef{}, "no walkable ground"},
        BadBuildCase{"Collinear", Flat2(), "degenerate"},
        BadBuildCase{"AllCovered", Covered(), "no walkable area"},
        BadBuildCase{"ZeroRadius", BadRadius(), "out of range"},
        BadBuildCase{"HugeRadius", With([](NavMeshBuildSettings& s) { s.agentRadius = 1e9f; }),
                     "agent radius 1000000000 is out of range"},
        BadBuildCase{"NaNRadius", With([](NavMeshBuildSettings& s) { s.agentRadius = NAN; }),
                     "agent radius nan is out of range"},
        BadBuildCase{"HugeHeight", With([](NavMeshBuildSettings& s) { s.agentHeight = 1e30f; }),
                     "agent height"},
        BadBuildCase{"TinyCells", With([](NavMeshBuildSettings& s) { s.cellSize = 1e-9f; }),
                     "cell size"},
        BadBuildCase{"HugeCells", With([](NavMeshBuildSettings& s) { s.cellSize = 1e9f; }),
                     "cell size"},
        BadBuildCase{"GridOfNoCells", With([](NavMeshBuildSettings& s) { s.cellSize = 10.0f; }),
                     "grid of 0x0 cells is out of range"},
        BadBuildCase{"RadiusTooManyCells", With([](NavMeshBuildSettings& s) {
                         // Each value may pass alone; it is the ratio that is refused: 2.0 / 0.01
                         // = 200 cells.
                         s.agentRadius = 2.0f;
                         s.cellSize = 0.01f;
                     }),
                     "agent radius of 200 cells"},
        BadBuildCase{"HugeSearchPool",
                     With([](NavMeshBuildSettings& s) { s.maxSearchNodes = 1 << 20; }),
                     "search nodes 1048576"}),
    [](const auto& info) { return std::string(info.param.label); });

struct PolygonCase {
    const char* label;
    std::vector<glm::vec2> polygon;
    float area;
};

class Triangulate : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(Triangulate, CoversThePolygonExactly) {
    const auto& poly = GetParam().polygon;
    const std::vector<int> tris = NavMeshBuilder::Triangulate(poly);
    // An area of zero marks a case that has to be turned down with no triangles at all.
    if (GetParam().area == 0.0f) {
        EXPECT_TRUE(tris.empty());
        return;
    }
    // A simple polygon with n corners is cut into n - 2 triangles: the L shape has 6 corners, so 4
    // triangles and 12 indices.
    ASSERT_EQ(tris.size(), 3 * (poly.size() - 2));
    float area = 0.0f;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const glm::vec2 a = poly[tris[t]], b = poly[tris[t + 1]], c = poly[tris[t + 2]];
        // The cross product of two sides is twice the signed area. For (0, 0), (2, 0), (2, 2) it
        // is 2 * 2 - 0 * 2 = 4, so the area is 2; the opposite winding would give -4.
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0.0f); // counter-clockwise, none flipped
        area += 0.5f * twice;
    }
    EXPECT_NEAR(area, GetParam().area, 1e-4f);
}

// Each L is a 4 x 1 bar and a 1 x 3 bar, 7 in all. The clockwise one lists the same corners
// backwards and must still give counter-clockwise triangles.
INSTANTIATE_TEST_SUITE_P(
    Polygons, Triangulate,
    ::testing::Values(
        PolygonCase{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
        PolygonCase{"LShape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 7.0f},
        PolygonCase{"LShapeClockwise", {{0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}, {0, 0}}, 7.0f},
        PolygonCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, 0.0f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NavMeshGround, LShapedGroundIsWalkedRoundTheInnerCorner) {
    NavMeshDef def;
    def.ground.push_back({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Create(def));
    // The point lies in the notch of the L, inside its bounding square but off the ground.
    EXPECT_FALSE(mesh.IsOnMesh({6, 0, 6}));
    const auto path = mesh.FindPath({8, 0, 1.5f}, {1.5f, 0, 8});
    ASSERT_TRUE(path);
    // The straight line is about 9.2 long and cuts across the notch. Even a path touching the
    // inner corner (3, 3) takes about 10.4, so the margin of 0.5 tells the two apart.
    EXPECT_GT(path->length, glm::distance(glm::vec2(8, 1.5f), glm::vec2(1.5f, 8)) + 0.5f);
}

} // namespace
} // namespace pombel
