#include "engine/render/MeshWeld.h"

#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

namespace pombel {
namespace {

// Two colors meeting along a seam, a pose, a lathe and a plane with uvs:
// everything a welded upload must keep.
std::shared_ptr<Mesh> Sample() {
    MeshBuilder b;
    b.Box({.size = {1, 2, 1}, .color = {1, 0, 0, 1}});
    b.Box({.size = {1, 1, 1}, .color = {0, 0, 1, 1}}, {.position = {0, 1.5f, 0}});
    b.Sphere({.radius = 0.4f}, {.position = {2, 0, 0}, .scale = {1, 2, 1}});
    b.Plane({.size = {2, 2}, .subdivisions = 3}, {.position = {0, -1, 0}});
    return b.Build();
}

TEST(MeshWeld, EveryTriangleKeepsItsCornersAndItsLastCornersNormal) {
    const auto mesh = Sample();
    const WeldedMesh welded = WeldForFlatShading(*mesh);
    ASSERT_EQ(welded.indices.size(), mesh->Indices().size());
    const auto& soup = mesh->Vertices();
    for (size_t i = 0; i < welded.indices.size(); ++i) {
        ASSERT_LT(welded.indices[i], welded.vertices.size());
        const Vertex& got = welded.vertices[welded.indices[i]];
        const Vertex& want = soup[mesh->Indices()[i]];
        EXPECT_EQ(got.position, want.position) << i;
        EXPECT_EQ(got.color, want.color) << i;
        EXPECT_EQ(got.uv, want.uv) << i;
        if (i % 3 == 2) {
            EXPECT_EQ(got.normal, want.normal) << "triangle " << i / 3;
        }
    }
}

TEST(MeshWeld, SharesCornersSoFarFewerVerticesAreShaded) {
    const auto sphere = MeshBuilder().Sphere({.segments = 14, .rings = 9}).Build();
    const WeldedMesh welded = WeldForFlatShading(*sphere);
    // Each triangle needs a last corner of its own; the others are shared,
    // so little more than one vertex a triangle is left of three.
    EXPECT_LT(welded.vertices.size() * 2, sphere->Vertices().size());
    EXPECT_GE(welded.vertices.size(), sphere->TriangleCount());

    // A box: six faces of two triangles, each face's pair sharing two corners.
    const auto box = MeshBuilder().Box({}).Build();
    EXPECT_LE(WeldForFlatShading(*box).vertices.size(), 24u);
}

TEST(MeshWeld, AnEmptyMeshWeldsToNothing) {
    const WeldedMesh welded = WeldForFlatShading(Mesh());
    EXPECT_TRUE(welded.vertices.empty());
    EXPECT_TRUE(welded.indices.empty());
}

} // namespace
} // namespace pombel
