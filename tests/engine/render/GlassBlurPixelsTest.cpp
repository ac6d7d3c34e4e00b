// The blur chain on the real device: a picture with a hard edge between two
// flat halves comes out of every level smooth across the edge and flat away
// from it, each level half the size of the one before. Needs a window, so
// without a display the test runs itself again under a virtual one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/GlfwWindow.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/CustomRenderPassFeature.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/BlurReaders.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

constexpr glm::ivec2 Screen{256, 128};
constexpr glm::u8vec4 Left{220, 40, 30, 255};
constexpr glm::u8vec4 Right{30, 60, 200, 255};
constexpr int FlatTolerance = 2; // 8-bit rounding through two passes
using Pass = CustomRenderPassFeature::CustomRenderPass;

// Draws a known picture into the camera before anything else.
class PicturePass : public RenderPass {
public:
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Material> copy = Material::Create(BuiltinShader::Blit);
    PicturePass() { renderPassEvent = RenderPassEvent::BeforeRenderingOpaques; }
    void Execute(RenderContext& context, const RenderingData&) override {
        CommandList& cmd = context.CommandLists().Get("Picture");
        cmd.Blit(RenderTargetId::FromTexture(picture), RenderTargetId::CameraTarget(), copy);
        context.ExecuteCommandList(cmd);
        context.CommandLists().Release(cmd);
    }
};

class PictureFeature : public RendererFeature {
public:
    PicturePass pass;
    void Create() override {}
    void AddRenderPasses(PassQueue& renderer, const RenderingData&) override {
        renderer.EnqueuePass(pass);
    }
};

std::shared_ptr<Texture> HardEdge() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < Screen.y; ++y) {
        for (int x = 0; x < Screen.x; ++x) {
            const glm::u8vec4 c = x < Screen.x / 2 ? Left : Right;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto texture = Texture::Create(Screen, TextureFormat::RGBA8, std::move(pixels));
    texture->filter = TextureFilter::Nearest;
    return texture;
}

bool Near(glm::u8vec4 a, glm::u8vec4 b) {
    for (int k = 0; k < 3; ++k) {
        if (std::abs(int(a[k]) - int(b[k])) > FlatTolerance) return false;
    }
    return true;
}

void BlurAndCheck() {
    GlfwWindow window;
    ASSERT_TRUE(window.Create({.title = "Pombel blur test", .vsync = false}));
    Renderer renderer(std::make_unique<GlRenderDevice>());
    ASSERT_TRUE(renderer.IsValid());
    renderer.Pipeline().AddFeature<PictureFeature>().pass.picture = HardEdge();
    renderer.Pipeline().AddFeature<CustomRenderPassFeature>();
    FrameScene frame;
    frame.cameras.push_back({.name = "Main", .clearFlags = CameraClearFlags::SolidColor});
    frame.overlayBatches.push_back(test::BlurReader(0b1111));
    renderer.Render(frame, Screen);
    const size_t made = renderer.Device().TemporaryTargetsMade();
    renderer.Render(frame, Screen);
    EXPECT_EQ(renderer.Device().TemporaryTargetsMade(), made) << "no new target on frame two";

    glm::ivec2 expectedSize = Screen;
    for (int level = 0; level < CustomRenderPassFeature::Levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const MaterialProperty* blurred = renderer.Globals().Find(Pass::GlobalName(level));
        ASSERT_NE(blurred, nullptr);
        PixelImage image;
        ASSERT_TRUE(renderer.Device().ReadDeviceTexture(blurred->deviceTexture,
                                                        blurred->textureSize, image));
        ASSERT_EQ(image.size, expectedSize);
        const int w = image.size.x, row = image.size.y / 2;
        // Flat far from the edge, also at the clamped borders.
        for (int x : {0, w / 8, w / 4}) {
            EXPECT_TRUE(Near(image.At(x, row), Left)) << "x " << x;
            EXPECT_TRUE(Near(image.At(w - 1 - x, row), Right)) << "x " << w - 1 - x;
        }
        EXPECT_TRUE(Near(image.At(w / 4, 0), Left)) << "top row";
        // Across the edge no step is more than half the jump it was.
        int largestStep = 0;
        for (int x = 1; x < w; ++x)
            largestStep = std::max(largestStep,
                                   std::abs(int(image.At(x, row).r) - int(image.At(x - 1, row).r)));
        EXPECT_LT(largestStep, (Left.r - Right.r) / 2);
        // The edge pixels are between the two colors.
        const glm::u8vec4 edge = image.At(w / 2 - 1, row);
        EXPECT_LT(edge.r, Left.r - 10);
        EXPECT_GT(edge.r, Right.r + 10);
        expectedSize /= 2;
    }
}

TEST(GlassBlurPixels, AHardEdgeComesOutSmoothAndFlatColorsStayFlatAtEveryLevel) {
    if (std::getenv("DISPLAY")) {
        BlurAndCheck();
        return;
    }
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int code = test::RunUnderVirtualDisplay(
        {self, "--gtest_filter=GlassBlurPixels."
               "AHardEdgeComesOutSmoothAndFlatColorsStayFlatAtEveryLevel"});
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace pombel
