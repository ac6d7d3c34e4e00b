// Render targets on the real device: an icon drawn into its texture, read
// back, then shown on the screen through an interface quad. Needs a window,
// so without a display the test runs itself again under a virtual one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/IconSnapshots.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRender.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

constexpr int IconSize = 64;
constexpr glm::vec4 Red{0.95f, 0.15f, 0.15f, 1.0f};

void ExpectRedMiddleAndClearCorners(const PixelImage& icon) {
    ASSERT_EQ(icon.size, glm::ivec2(IconSize));
    const glm::u8vec4 middle = icon.At(IconSize / 2, IconSize / 2);
    EXPECT_EQ(middle.a, 255);
    EXPECT_GT(middle.r, 120);
    EXPECT_GT(middle.r, middle.g + 60);
    EXPECT_GT(middle.r, middle.b + 60);
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(IconSize - 1, 0),
                                    glm::ivec2(0, IconSize - 1), glm::ivec2(IconSize - 1)}) {
        EXPECT_EQ(icon.At(corner.x, corner.y).a, 0) << corner.x << "," << corner.y;
    }
}

void DrawAndCheck() {
    GlfwWindow window;
    ASSERT_TRUE(window.Create({.title = "Pombel render target test", .vsync = false}));
    Renderer renderer(std::make_unique<GlRenderDevice>());
    ASSERT_TRUE(renderer.IsValid());
    World world;
    Graphics::Of(world);
    SceneObject& ball = world.CreateObject("Ball");
    ball.AddComponent<MeshRenderer>(MeshBuilder().Sphere({.radius = 0.5f, .color = Red}).Build(),
                                    MeshRenderer::DefaultMaterial());
    // Seen from the side the light falls on.
    const auto icon = IconSnapshots::Of(world).Request(
        "ball", ball, {.position = {0.5f, 1, -3}, .target = {0, 0, 0}, .size = IconSize});
    test::StepFrames(world, 1);

    // The icon, as its texture holds it.
    const glm::ivec2 screen = window.FramebufferSize();
    RenderWorld(renderer, world, screen);
    PixelImage pixels;
    ASSERT_TRUE(renderer.Device().ReadTexture(*icon, pixels));
    {
        SCOPED_TRACE("icon texture");
        ExpectRedMiddleAndClearCorners(pixels);
    }

    // The same texture on an interface quad in the screen's middle.
    world.Destroy(ball);
    test::StepFrames(world, 1);
    const glm::vec2 middle = glm::vec2(screen) * 0.5f;
    QuadOptions withIcon;
    withIcon.texture = icon;
    Graphics::Of(world).DrawScreenQuad({.min = middle - 50.0f, .max = middle + 50.0f}, nullptr,
                                       withIcon);
    RenderWorld(renderer, world, screen);
    PixelImage shown;
    ASSERT_TRUE(renderer.ReadScreenshot(shown));
    const glm::u8vec4 atMiddle = shown.At(screen.x / 2, screen.y / 2);
    EXPECT_GT(atMiddle.r, atMiddle.g + 60) << "the icon's red on screen";
    const glm::u8vec4 besideIt = shown.At(screen.x / 2, screen.y / 2 - 45);
    EXPECT_LT(besideIt.r, 60) << "the transparent corner shows the black clear";
}

TEST(RenderTargetPixels, AnIconHoldsItsModelOnTransparentAndShowsOnAnImage) {
    if (std::getenv("DISPLAY")) {
        DrawAndCheck();
        return;
    }
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    // This very test executable, named by its path (the runner is a script).
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int code = test::RunUnderVirtualDisplay(
        {self,
         "--gtest_filter=RenderTargetPixels.AnIconHoldsItsModelOnTransparentAndShowsOnAnImage"});
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace pombel
