/*
 * Checks the geometry that the mesh builder makes, by measuring it instead of comparing vertex
 * lists. Helpers go through a mesh three vertices at a time and tell whether it is closed, how
 * much volume it holds and whether its normals agree with its winding. The tests need these
 * together: a solid turned inside out can still be closed with matching normals, and its negative
 * volume is what gives it away.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace pombel {
namespace {

constexpr float Pi = glm::pi<float>();

// Positions rounded so that shared corners of neighbouring triangles meet.
using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.50003 and 0.49998 both become 5000. Whole numbers also give the
// edge map an exact order, where raw floats with tiny differences would make one corner look like
// several.
Key Quantize(glm::vec3 p) {
    constexpr float Grid = 1e4f;
    return {std::lround(p.x * Grid), std::lround(p.y * Grid), std::lround(p.z * Grid)};
}

// Closed and consistently wound: every directed edge appears once and its
// reverse once.
bool IsClosed(const Mesh& mesh) {
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = mesh.Vertices();
    for (size_t t = 0; t < v.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            // The modulo closes the triangle, taking the third edge from corner 2 back to corner
            // 0. The direction is kept, as neighbours wound alike run along their shared edge in
            // opposite directions.
            const Key a = Quantize(v[t + e].position), b = Quantize(v[t + (e + 1) % 3].position);
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        // A count of 2 means that two triangles run along the edge the same way, so one is flipped
        // or doubled. A missing reverse means a hole. A mesh without triangles passes, so callers
        // check a count or a volume as well.
        if (count != 1) return false;
        const auto reverse = edges.find({edge.second, edge.first});
        if (reverse == edges.end() || reverse->second != 1) return false;
    }
    return true;
}

// Divergence theorem: positive only when the normals point out.
float SignedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    const auto& v = mesh.Vertices();
    for (size_t t = 0; t < v.size(); t += 3) {
        // Each term is six times the signed volume of the tetrahedron between the origin and the
        // triangle. For a unit cube about the origin, a face gives 2 x 0.5 = 1, six faces give 6,
        // and dividing by 6 gives 1. The sum means a volume just for a closed mesh.
        volume += glm::dot(v[t].position, glm::cross(v[t + 1].position - v[t].position,
                                                     v[t + 2].position - v[t].position));
    }
    return volume / 6.0f;
}

// Each vertex carries its face normal, the one its winding gives.
bool NormalsFollowWinding(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    for (size_t t = 0; t < v.size(); t += 3) {
        // The cross product follows the order of the corners, so a flipped triangle gives the
        // opposite normal and fails. The limit of 0.999 allows about 2.5 degrees of rounding.
        const glm::vec3 n = glm::normalize(
            glm::cross(v[t + 1].position - v[t].position, v[t + 2].position - v[t].position));
        for (int k = 0; k < 3; ++k) {
            if (glm::dot(n, v[t + k].normal) < 0.999f) return false;
        }
    }
    return true;
}

struct SolidCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    size_t triangles;
    float volume;    // of the low-poly solid, or of the smooth one when tolerance is wider
    float tolerance; // relative
};

TEST(MeshBuilder, SolidsAreClosedWoundOutwardAndOfTheRightSize) {
    // The expected volumes are for this radius. A 12-sided cylinder of height 1 holds 12 x 0.5 x
    // 0.25 x sin(30 degrees) = 0.75 and the cone a third of that, both exact, so their tolerance
    // is small. Sphere, capsule and torus are compared with the smooth formulas, and as flat
    // facets cut inside the curve they need 20 to 25 percent.
    const float r = 0.5f;
    const SolidCase cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({.size = {1, 2, 3}});
         },
         12, 6.0f, 1e-4f},
        // 10 segments x 6 rings: 2 pole fans of 10 and 4 bands of 20.
        {"sphere", [](MeshBuilder& b) { b.Sphere({}); }, 100, 4.0f / 3.0f * Pi * r * r * r, 0.25f},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder({}); }, 48,
         12 * 0.5f * r * r * std::sin(2 * Pi / 12), 1e-3f},
        {"cone", [](MeshBuilder& b) { b.Cone({}); }, 24,
         12 * 0.5f * r * r * std::sin(2 * Pi / 12) / 3.0f, 1e-3f},
        // Two caps of 3 rings (10 + 2 x 20 each) and the 20-triangle side band.
        {"capsule", [](MeshBuilder& b) { b.Capsule({}); }, 120,
         Pi * r * r * 1.0f + 4.0f / 3.0f * Pi * r * r * r, 0.2f},
        {"torus", [](MeshBuilder& b) { b.Torus({}); }, 16 * 8 * 2,
         2 * Pi * Pi * 0.5f * 0.15f * 0.15f, 0.25f},
        // Per outline edge: a front and a back triangle and a side quad.
        {"star", [](MeshBuilder& b) { b.Star({}); }, 10 * 4, 0.0f, 0.0f},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A builder gathers all shapes put into it, so each case needs a fresh one for its counts
        // to hold.
        MeshBuilder builder;
        c.build(builder);
        const auto mesh = builder.Build();
        EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        EXPECT_EQ(mesh->Vertices().size(), c.triangles * 3);
        EXPECT_TRUE(IsClosed(*mesh));
        EXPECT_TRUE(NormalsFollowWinding(*mesh));
        const float volume = SignedVolume(*mesh);
        EXPECT_GT(volume, 0.0f);
        // Zero stands for a volume not compared here, which is the star's case; its own test below
        // works it out from its definition.
        if (c.volume > 0.0f) {
            EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
        }
    }
}

TEST(MeshBuilder, StarVolumeIsItsOutlineAreaTimesThickness) {
    const StarDef def;
    // Ten triangles from the centre to consecutive outline points.
    const float area = 10 * 0.5f * def.outerRadius * def.innerRadius * std::sin(Pi / def.points);
    // Each of those triangles has the outer and the inner radius as sides, with an angle of Pi /
    // points between them. The factor 10 is twice the number of points, so the formula fits a star
    // of five.
    MeshBuilder b;
    b.Star(def);
    EXPECT_NEAR(SignedVolume(*b.Build()), area * def.thickness, 1e-4f);
}

TEST(MeshBuilder, PosesAndMirroringKeepNormalsOutward) {
    MeshBuilder b;
    // A negative scale on one axis reverses the winding of all triangles. The builder has to turn
    // the corners back and adjust the normals, or the volume below would come out negative.
    b.PushTransform(
        glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f))); // a mirrored gear piece
    b.Box({.size = {1, 1, 1}, .color = MeshWhite},
          {.position = {2, 0, 0}, .rotation = {30, 45, 10}, .scale = {2, 1, 1}});
    b.Sphere({}, {.position = {0, 3, 0}});
    b.PopTransform();
    const auto mesh = b.Build();
    EXPECT_TRUE(IsClosed(*mesh));
    EXPECT_TRUE(NormalsFollowWinding(*mesh));
    // Mirroring and rotation keep the size. The box gives 1 x 2 from its scale and the sphere
    // about 0.52, where the tolerance of 0.2 makes room for its facets.
    EXPECT_NEAR(SignedVolume(*mesh), 2.0f + 4.0f / 3.0f * Pi * 0.125f, 0.2f);
    EXPECT_NEAR(mesh->GetBounds().Center().x, -1.0f, 0.6f); // mirrored to the left
}

TEST(MeshBuilder, PlaneFacesUpWithUvsAcrossIt) {
    MeshBuilder b;
    b.Plane({.size = {4, 2}, .subdivisions = 3, .color = MeshWhite});
    const auto mesh = b.Build();
    // Three subdivisions cut each side into three, which makes 9 cells of two triangles, 18 in
    // all.
    EXPECT_EQ(mesh->TriangleCount(), 3u * 3u * 2u);
    for (const Vertex& v : mesh->Vertices()) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    EXPECT_EQ(mesh->GetBounds().Size(), glm::vec3(4, 0, 2));
}

TEST(MeshBuilder, AppendedMeshesKeepTheirColorTintedAndPlacedUnderTheStack) {
    MeshBuilder part;
    part.Box({.size = {1, 1, 1}, .color = {0.5f, 1, 1, 1}});
    const auto piece = part.Build();

    MeshBuilder rig;
    rig.PushPose({.position = {0, 2, 0}});
    // Tints multiply channel by channel: (0.5, 1, 1, 1) times (1, 0.5, 1, 1) gives (0.5, 0.5, 1,
    // 1). The matrix given here works inside the pushed pose, so moves of 1 along x and 2 along y
    // put the centre at (1, 2, 0).
    rig.Append(*piece, glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)), {1, 0.5f, 1, 1});
    rig.PopTransform();
    const auto mesh = rig.Build();
    EXPECT_EQ(mesh->TriangleCount(), 12u);
    EXPECT_EQ(mesh->Vertices()[0].color, glm::vec4(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(mesh->GetBounds().Center(), glm::vec3(1, 2, 0));
    EXPECT_TRUE(IsClosed(*mesh));
}

} // namespace
} // namespace pombel
