/*
 * Checks how materials hold and share their properties, what happens with an unknown shader, and
 * how a camera maps between world and screen. The sharing tests put two renderers on one material
 * and look at the materials in the collected frame, so they see what would be drawn rather than
 * what the renderers store. The camera test stands apart and needs no renderer.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldRender.h"

namespace pombel {
namespace {

// Both renderers start with the same font material and the same quad. The world owns the
// renderers; first and second just point at them.
struct TwoLabels : ::testing::Test {
    World world;
    std::shared_ptr<Material> font = Material::Create(BuiltinShader::Unlit, "Font");
    std::shared_ptr<Mesh> quad = MeshBuilder().Plane({.size = {1, 1}}).Build();
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;

    TwoLabels() {
        first = &world.CreateObject("Label A").AddComponent<MeshRenderer>(quad, font, false);
        second = &world.CreateObject("Label B").AddComponent<MeshRenderer>(quad, font, false);
    }
    // What the renderer would draw for each label this frame.
    std::vector<const Material*> Drawn() {
        // The frame is collected anew on every call, so changes to materials, components or
        // objects show up in the next call. The pointers are not owning and follow the order of
        // the draw items.
        std::vector<const Material*> materials;
        for (const DrawItem& item : CollectFrame(world).items)
            materials.push_back(item.material);
        return materials;
    }
};

TEST_F(TwoLabels, ChangingASharedMaterialChangesEveryRendererUsingIt) {
    font->SetFloat("_OutlineWidth", 0.2f);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->GetFloat("_OutlineWidth"), 0.2f);
    EXPECT_EQ(drawn[1]->GetFloat("_OutlineWidth"), 0.2f);

    font->SetFloat("_OutlineWidth", 0.0f);
    for (const Material* m : Drawn())
        EXPECT_EQ(m->GetFloat("_OutlineWidth"), 0.0f);
}

TEST_F(TwoLabels, AnInstanceMaterialChangesOnlyItsRenderer) {
    font->SetColor("_Color", {1, 1, 1, 1});
    // Asking for the instance material gives the second renderer a material of its own. The font
    // turning blue afterwards therefore reaches the first label, while the second stays red.
    second->InstanceMaterial().SetColor("_Color", {1, 0, 0, 1});
    font->SetColor("_Color", {0, 0, 1, 1}); // the shared one moves on alone
    const auto drawn = Drawn();
    EXPECT_EQ(drawn[0]->GetColor("_Color"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(drawn[1]->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(first->SharedMaterial(), font);
}

TEST_F(TwoLabels, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    // Two different switches are tried in turn: a disabled component takes out label A, then an
    // inactive object takes out label B, whose renderer is still enabled.
    first->SetEnabled(false);
    EXPECT_EQ(Drawn().size(), 1u);
    second->Object().SetActive(false);
    EXPECT_TRUE(Drawn().empty());
}

TEST(Material, PropertiesKeepTheirKindAndFallBack) {
    // There is no shader here, so properties and the render queue must work without one, with
    // Geometry as the queue to fall back on.
    Material m(nullptr);
    m.SetFloat("_FrostIntensity", 0.5f);
    m.SetVector("offsets", {1, 2, 3, 4});
    EXPECT_EQ(m.GetFloat("_FrostIntensity"), 0.5f);
    EXPECT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_EQ(m.GetColor("offsets", {0, 0, 0, 1}), glm::vec4(0, 0, 0, 1)); // a vector, not a color
    EXPECT_EQ(m.GetVector("offsets"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m.RenderQueue(), RenderQueue::Geometry);
}

// A wrong shader name must not give a null material or a null shader. The material carries the
// Missing shader, and the error names the shader that was asked for.
TEST(Material, UnknownShaderNameLogsAndShowsTheMissingShader) {
    LogCapture log;
    const auto m = Material::Create("Pombel/DoesNotExist");
    ASSERT_NE(m->GetShader(), nullptr);
    EXPECT_EQ(m->GetShader()->Name(), BuiltinShader::Missing);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Pombel/DoesNotExist"));
}

TEST(Camera, ProjectsAheadToTheScreenAndBack) {
    World world;
    SceneObject& object = world.CreateObject("Camera");
    object.GetTransform().SetPosition({0, 10, -10});
    object.GetTransform().LookAt({0, 0, 0});
    Camera& camera = object.AddComponent<Camera>();
    const glm::ivec2 screen{540, 960};

    // The camera looks straight at the origin, so that point lands in the middle of the screen, at
    // 540 / 2 and 960 / 2. Its z is the distance from the camera in world units: sqrt(10 x 10 + 10
    // x 10), about 14.14.
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 270.0f, 0.01f);
    EXPECT_NEAR(centre.y, 480.0f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f);
    // +x shows on the right, and far away (+z) shows higher up.
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}, screen).x, centre.x);
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 3}, screen).y, centre.y);

    // The way back from the same pixel: from (0, 10, -10) to the origin the direction is (0, -1,
    // 1) normalised. The dot product is near 1 only when the ray's direction has unit length and
    // points that way.
    const Ray ray = camera.ScreenPointToRay({270, 480}, screen);
    EXPECT_NEAR(glm::dot(ray.direction, glm::normalize(glm::vec3(0, -1, 1))), 1.0f, 1e-4f);
    EXPECT_EQ(Camera::Main(world), &camera);
}

} // namespace
} // namespace pombel
