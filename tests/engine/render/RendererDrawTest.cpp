// What the renderer hands the device for the opaque meshes: one instanced
// draw per mesh and material, nothing for what the camera cannot see, and
// the sky only after the meshes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"

namespace pombel {
namespace {

// GLM matrices are column-major, so column 3 holds the translation. The rotation and scale part
// stays identity.
glm::mat4 At(glm::vec3 position) {
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// A camera at -10 on z looking along +z at a row of meshes.
struct Crowd : ::testing::Test {
    NullRenderer renderer;
    FrameScene frame;
    // The frame's items hold raw pointers taken from these shared_ptrs, so a mesh or material must
    // stay owned here, or in the test body, until Render has run.
    std::shared_ptr<Mesh> box = MeshBuilder().Box({}).Build();
    std::shared_ptr<Mesh> ball = MeshBuilder().Sphere({}).Build();
    std::shared_ptr<Material> lit = Material::Create(BuiltinShader::Lit);
    // Uses the same shader as lit, so both materials log identical text. Only the material's
    // identity can keep their draws apart.
    std::shared_ptr<Material> tinted = Material::Create(BuiltinShader::Lit);

    Crowd() { frame.cameras.push_back({.name = "Main", .position = {0, 0, -10}}); }
    void Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
             glm::vec3 position) {
        frame.items.push_back(
            {.mesh = mesh.get(), .material = material.get(), .model = At(position)});
    }
    // Copies the recorded commands that start with the prefix and sorts them, so a test can
    // compare the set of draws without depending on the order the renderer chose.
    std::vector<std::string> Lines(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& line : renderer.Recorder().Log()) {
            if (line.starts_with(prefix)) found.push_back(line);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(Crowd, CopiesOfAMeshWithOneMaterialGoInOneDraw) {
    // Three lit boxes here and one more below make the group of four. A draw of one instance is
    // logged without a count, so the ball and the tinted box both read "DrawMesh Pombel/Lit", and
    // sorting puts them before the "x4" line.
    for (float x : {-2.0f, 0.0f, 2.0f})
        Add(box, lit, {x, 0, 0});
    Add(ball, lit, {0, 2, 0});
    Add(box, tinted, {0, -2, 0}); // same mesh, another material: its own draw
    Add(box, lit, {4, 0, 0});     // interleaved with the others: still grouped

    renderer.Render(frame, {800, 600});
    const std::vector<std::string> expected = {"DrawMesh Pombel/Lit", "DrawMesh Pombel/Lit",
                                               "DrawMesh Pombel/Lit x4"};
    EXPECT_EQ(Lines("DrawMesh"), expected);
    // Instances are counted across draws: 4 lit boxes + 1 ball + 1 tinted box = 6, from three
    // draws.
    EXPECT_EQ(renderer.Stats().instances, 6);
    const int boxTriangles = static_cast<int>(box->TriangleCount());
    // Triangles are counted per instance, not per draw: the box's count applies five times, four
    // lit and one tinted.
    EXPECT_EQ(renderer.Stats().triangles,
              boxTriangles * 5 + static_cast<int>(ball->TriangleCount()));
}

TEST_F(Crowd, MeshesOutsideTheViewAreNotDrawn) {
    Add(box, lit, {0, 0, 0});     // in front
    Add(box, lit, {0, 0, -20});   // behind the camera
    Add(box, lit, {300, 0, 0});   // far off to the side
    Add(box, lit, {0, 0, 1000});  // past the far plane
    Add(box, lit, {5.0f, 0, -4}); // its corner pokes into the view
    renderer.Render(frame, {800, 600});
    EXPECT_EQ(Lines("DrawMesh"), std::vector<std::string>{"DrawMesh Pombel/Lit x2"});
    // Five items went in: two share the instanced draw and the other three are counted as culled.
    EXPECT_EQ(renderer.Stats().culled, 3);
}

TEST_F(Crowd, WhatACameraDrawsIsStampedSeenUpItsHierarchy) {
    World world;
    SceneObject& rig = world.CreateObject("Rig");
    SceneObject& arm = world.CreateObject("Arm", &rig.GetTransform());
    SceneObject& behind = world.CreateObject("Behind");
    SceneObject& seeThrough = world.CreateObject("Glass");
    const std::shared_ptr<Material> glass = Material::Create(BuiltinShader::Lit);
    glass->SetRenderQueue(RenderQueue::Transparent);
    Add(box, lit, {0, 0, 0});
    // Add leaves the item without an object, so each test item is linked to its owner right after
    // it is pushed. Only the arm is linked; the rig can get its stamp only through the hierarchy.
    frame.items.back().object = &arm;
    Add(box, lit, {0, 0, -20}); // behind the camera
    frame.items.back().object = &behind;
    Add(box, glass, {1, 0, 0});
    frame.items.back().object = &seeThrough;
    // The stamp is the frame's own number, and 7 cannot be mistaken for the -1 of an object not
    // yet seen.
    frame.frameCount = 7;
    renderer.Render(frame, {800, 600});
    EXPECT_EQ(arm.SeenFrame(), 7);
    EXPECT_EQ(rig.SeenFrame(), 7) << "the drawn part's ancestors count as seen";
    EXPECT_EQ(seeThrough.SeenFrame(), 7);
    EXPECT_EQ(behind.SeenFrame(), -1) << "culled: never seen";
}

TEST_F(Crowd, ShadowsOutsideTheViewAreNotDrawn) {
    renderer.SetShadowQuality(ShadowQuality::High);
    const auto nothing = std::make_shared<Mesh>(); // a shadow-only caster
    // The first caster is at the origin in front of the camera, the second 20 units behind it.
    // Exactly one shadow line is expected for the two.
    for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(0, 0, -30)}) {
        frame.items.push_back({.mesh = nothing.get(),
                               .material = lit.get(),
                               .castShadow = true,
                               .shadowCentre = at,
                               .shadowRadius = 0.5f});
    }
    renderer.Render(frame, {800, 600});
    EXPECT_EQ(Lines("DrawVertices Hidden/BlobShadow"),
              std::vector<std::string>{"DrawVertices Hidden/BlobShadow 6"});
    EXPECT_TRUE(Lines("DrawMesh").empty()); // empty meshes draw nothing
}

TEST_F(Crowd, TheSkyFillsWhatTheOpaqueMeshesLeft) {
    Add(box, lit, {0, 0, 0});
    renderer.Render(frame, {800, 600});
    const auto& log = renderer.Recorder().Log();
    const auto mesh = std::find(log.begin(), log.end(), "DrawMesh Pombel/Lit");
    const auto sky = std::find(log.begin(), log.end(), "DrawFullscreen Hidden/Sky");
    ASSERT_NE(sky, log.end());
    // Both iterators point into the same log, so their order is the command order. A missing mesh
    // draw fails here too, since end() is not before the sky.
    EXPECT_LT(mesh, sky);
    // The mesh draw directly follows the clear, so nothing is painted between the two.
    EXPECT_EQ(*std::prev(mesh), "Clear color depth");
}

} // namespace
} // namespace pombel
