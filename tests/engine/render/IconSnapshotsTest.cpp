// Cameras that draw into textures, and the icons made with them, as the
// null device records them.
#include "engine/render/IconSnapshots.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRender.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

constexpr glm::ivec2 Screen{540, 960};

// A meadow with a camera, and a two-part sword model standing on it.
struct IconWorld : ::testing::Test {
    // The world has to be declared before the two references, because members are initialised in
    // declaration order and both objects are created in it before the constructor body runs.
    World world;
    NullRenderer renderer;
    SceneObject& ground = world.CreateObject("Ground");
    SceneObject& sword = world.CreateObject("Sword");

    IconWorld() {
        SceneObject& eye = world.CreateObject("Main");
        eye.GetTransform().SetPosition({0, 5, -10});
        eye.AddComponent<Camera>();
        ground.AddComponent<MeshRenderer>(MeshBuilder().Plane({}).Build(),
                                          MeshRenderer::DefaultMaterial());
        sword.GetTransform().SetPosition({3, 0, 0});
        sword.AddComponent<MeshRenderer>(MeshBuilder().Box({.size = {0.1f, 0.1f, 1}}).Build(),
                                         MeshRenderer::DefaultMaterial());
        // The hilt hangs under the sword's transform, so an icon requested for the sword has to
        // gather meshes from its children too. That is where the second DrawMesh in the expected
        // lines comes from.
        SceneObject& hilt = world.CreateObject("Hilt", &sword.GetTransform());
        hilt.AddComponent<MeshRenderer>(MeshBuilder().Sphere({.radius = 0.1f}).Build(),
                                        MeshRenderer::DefaultMaterial());
        Graphics::Of(world);
        test::StepFrames(world, 1);
    }
    const std::vector<std::string>& Log() { return renderer.Recorder().Log(); }
    // The lines one camera drew, from its BeginCamera to its EndCamera.
    std::vector<std::string> CameraLines(const std::string& begin) {
        // The result starts with the BeginCamera line and stops just before EndCamera, so expected
        // lists leave EndCamera out. When the begin line is missing, both searches give the end of
        // the log and the result is empty. The name must match the whole line, including the
        // target and its size for a camera that draws into a texture.
        const auto& log = Log();
        auto first = std::find(log.begin(), log.end(), begin);
        auto last = std::find(first, log.end(), "EndCamera");
        if (first == log.end()) return {};
        return {first, last};
    }
};

TEST_F(IconWorld, AnIconDrawsTheModelAloneOnceIntoItsTexture) {
    // The request hands back the texture at once, at its final size, while the drawing waits. The
    // pending count goes from 1 to 0 in the next RenderWorld, so callers can already hold the
    // texture before it has a picture.
    const auto icon = IconSnapshots::Of(world).Request("sword", sword, {.size = 64});
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsRenderTarget());
    EXPECT_EQ(icon->Size(), glm::ivec2(64, 64));
    EXPECT_EQ(IconSnapshots::Of(world).PendingCount(), 1u);

    RenderWorld(renderer, world, Screen);
    // Drawn before the frame: on a transparent clear, the blade and the hilt
    // and nothing of the meadow, its sky or its shadows.
    const std::vector<std::string> expected = {"BeginCamera Icon sword -> 64x64",
                                               "Clear color depth", "DrawMesh Pombel/Lit",
                                               "DrawMesh Pombel/Lit"};
    EXPECT_EQ(CameraLines("BeginCamera Icon sword -> 64x64"), expected);
    // Comparing positions in the log proves the order. If the icon's line were missing, its search
    // would give the end of the log and the comparison would fail.
    EXPECT_LT(std::find(Log().begin(), Log().end(), expected[0]),
              std::find(Log().begin(), Log().end(), "BeginFrame 540x960"));
    EXPECT_EQ(IconSnapshots::Of(world).PendingCount(), 0u);

    // Kept: asking again gives the same texture and draws nothing more.
    EXPECT_EQ(IconSnapshots::Of(world).Request("sword", sword, {.size = 64}), icon);
    EXPECT_EQ(IconSnapshots::Of(world).Find("sword"), icon);
    test::StepFrames(world, 1);
    RenderWorld(renderer, world, Screen);
    // The log holds the lines of the latest render alone, so an empty result here means that this
    // second render did not draw the icon again.
    EXPECT_TRUE(CameraLines("BeginCamera Icon sword -> 64x64").empty());
}

// The sword is destroyed and freed between request and drawing, so the request must keep what it
// needs to draw by itself and may not reach back to the scene object.
TEST_F(IconWorld, TheModelMayGoBeforeTheIconIsDrawn) {
    const auto icon = IconSnapshots::Of(world).Request("sword", sword);
    world.Destroy(sword);
    test::StepFrames(world, 1); // freed at the end of the frame
    RenderWorld(renderer, world, Screen);
    // No size was asked for, so the default of 128 shows in the name. The four lines are
    // BeginCamera, the clear, the blade and the hilt, the same as for a model that is still alive.
    EXPECT_EQ(CameraLines("BeginCamera Icon sword -> 128x128").size(), 4u);
    EXPECT_EQ(IconSnapshots::Of(world).Find("sword"), icon);
}

TEST_F(IconWorld, AModelWithoutMeshesStillGetsItsEmptyIconWithAWarning) {
    LogCapture log;
    SceneObject& empty = world.CreateObject("Nothing");
    // Two things are wrong with this request and each gives its own warning: the object has no
    // mesh, and 5000 is above the largest size, so it is cut to 2048. The caller still gets a
    // texture instead of null.
    const auto icon = IconSnapshots::Of(world).Request("nothing", empty, {.size = 5000});
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "has no mesh"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "out of range"));
    EXPECT_EQ(icon->Size(), glm::ivec2(2048, 2048));
    RenderWorld(renderer, world, Screen);
    const std::vector<std::string> expected = {"BeginCamera Icon nothing -> 2048x2048",
                                               "Clear color depth"};
    // The camera still runs and clears, so the texture ends up transparent rather than undefined,
    // with no DrawMesh line after the clear.
    EXPECT_EQ(CameraLines(expected[0]), expected);
}

TEST_F(IconWorld, TextureCamerasDrawBeforeTheScreensWhateverTheirDepth) {
    SceneObject& mirror = world.CreateObject("Mirror");
    Camera& camera = mirror.AddComponent<Camera>();
    // Cameras are otherwise drawn in rising depth, so 10 asks for a late turn. The target texture
    // has to win over it, because a camera on the screen may show that texture in the same frame.
    camera.depth = 10;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.targetTexture = Texture::CreateRenderTarget({32, 16});
    test::StepFrames(world, 1);
    RenderWorld(renderer, world, Screen);
    const auto& log = Log();
    const auto intoTexture = std::find(log.begin(), log.end(), "BeginCamera Mirror -> 32x16");
    ASSERT_NE(intoTexture, log.end());
    EXPECT_LT(intoTexture, std::find(log.begin(), log.end(), "BeginCamera Main"));
    EXPECT_EQ(renderer.Stats().cameras, 2);
}

TEST_F(IconWorld, ACameraAimedAtAPlainTextureDrawsToTheScreenAndSaysSoOnce) {
    LogCapture log;
    Camera& camera = world.CreateObject("Wrong").AddComponent<Camera>();
    // Textures from Create are not render targets, so this one cannot be drawn into.
    camera.targetTexture = Texture::Create({4, 4}, TextureFormat::RGBA8);
    test::StepFrames(world, 1);
    RenderWorld(renderer, world, Screen);
    // The second render is there for the count below: the same mistake in two frames must log one
    // error, not one a frame.
    RenderWorld(renderer, world, Screen);
    // A camera drawing into a texture has an arrow and a size in its line. The bare name shows
    // that this one went to the screen.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "BeginCamera Wrong"), Log().end());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(RenderTargetTexture, HoldsNoPixelsAndRefusesSomeToBeSet) {
    LogCapture log;
    const auto target = Texture::CreateRenderTarget({8, 8});
    EXPECT_TRUE(target->Pixels().empty());
    // 8 x 8 pixels of 4 bytes is exactly what an RGBA8 texture of this size takes, so the refusal
    // comes from the kind of texture and not from a wrong length.
    EXPECT_FALSE(target->SetPixels(std::vector<uint8_t>(8 * 8 * 4)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(Texture::Create({8, 8}, TextureFormat::RGBA8)->IsRenderTarget());
}

} // namespace
} // namespace pombel
