// The device's copies on the real device: what the window shows and what a
// plain blit between targets of other sizes gives. Needs a window, so without
// a display the test runs itself again under a virtual one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/platform/GlfwWindow.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/CommandList.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

constexpr glm::ivec2 Screen{256, 128};
constexpr int FilterTolerance = 2; // the driver's bilinear weights are 8-bit

// One-pixel stripes across and down, a ramp across: a copy that loses a row,
// flips or filters wrongly shows.
glm::u8vec4 PictureAt(int x, int y) {
    return {static_cast<uint8_t>(x % 2 ? 200 : 40), static_cast<uint8_t>(y % 2 ? 180 : 20),
            static_cast<uint8_t>(x * 255 / (Screen.x - 1)), 255};
}

std::shared_ptr<Texture> Picture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < Screen.y; ++y) {
        for (int x = 0; x < Screen.x; ++x) {
            const glm::u8vec4 c = PictureAt(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto texture = Texture::Create(Screen, TextureFormat::RGBA8, std::move(pixels));
    texture->filter = TextureFilter::Nearest;
    return texture;
}

// The picture sampled bilinearly where the middle of destination pixel
// (x, y) falls, edges clamped: what a scaled blit with linear filtering gives.
glm::vec3 Bilinear(glm::ivec2 destination, int x, int y) {
    const auto axis = [](int at, int from, int to) {
        const float source =
            (static_cast<float>(at) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) -
            0.5f;
        const float low = std::floor(source);
        const auto clamp = [from](float v) { return std::clamp(static_cast<int>(v), 0, from - 1); };
        return std::array<float, 3>{static_cast<float>(clamp(low)),
                                    static_cast<float>(clamp(low + 1.0f)), source - low};
    };
    const auto [x0, x1, fx] = axis(x, Screen.x, destination.x);
    const auto [y0, y1, fy] = axis(y, Screen.y, destination.y);
    const auto at = [](float px, float py) {
        return glm::vec3(PictureAt(static_cast<int>(px), static_cast<int>(py)));
    };
    const glm::vec3 top = at(x0, y0) * (1.0f - fx) + at(x1, y0) * fx;
    const glm::vec3 bottom = at(x0, y1) * (1.0f - fx) + at(x1, y1) * fx;
    return top * (1.0f - fy) + bottom * fy;
}

const std::vector<glm::ivec2> CopySizes = {
    Screen,              // the same size: an exact copy
    Screen / 2,          // half: each pixel the mean of a 2x2 block
    {100, 50},           // a ratio that is no whole number
    {Screen.x * 2, 160}, // larger
};

std::string CopyName(size_t i) {
    return "_DeviceCopy_" + std::to_string(i);
}

// Draws the picture into the camera, then blits the camera into a
// temporary of each size and publishes it.
class CopyPass : public RenderPass {
public:
    std::shared_ptr<Texture> picture = Picture();
    std::shared_ptr<Material> copy = Material::Create(BuiltinShader::Blit);
    CopyPass() { renderPassEvent = RenderPassEvent::BeforeRenderingOpaques; }
    void Execute(RenderContext& context, const RenderingData&) override {
        CommandList& cmd = context.CommandLists().Get("Copies");
        cmd.Blit(RenderTargetId::FromTexture(picture), RenderTargetId::CameraTarget(), copy);
        for (size_t i = 0; i < CopySizes.size(); ++i) {
            cmd.GetTemporaryRT(CopyName(i), CopySizes[i].x, CopySizes[i].y);
            cmd.Blit(RenderTargetId::CameraTarget(), RenderTargetId::Temporary(CopyName(i)));
            cmd.SetGlobalTexture(CopyName(i), RenderTargetId::Temporary(CopyName(i)));
        }
        context.ExecuteCommandList(cmd);
        context.CommandLists().Release(cmd);
    }
};

class CopyFeature : public RendererFeature {
public:
    CopyPass pass;
    void Create() override {}
    void AddRenderPasses(PassQueue& renderer, const RenderingData&) override {
        renderer.EnqueuePass(pass);
    }
};

void CopyAndCheck() {
    GlfwWindow window;
    ASSERT_TRUE(window.Create({.title = "Pombel copy test", .vsync = false}));
    Renderer renderer(std::make_unique<GlRenderDevice>());
    ASSERT_TRUE(renderer.IsValid());
    renderer.Pipeline().AddFeature<CopyFeature>();
    FrameScene frame;
    frame.cameras.push_back({.name = "Main", .clearFlags = CameraClearFlags::Nothing});
    renderer.Render(frame, Screen);

    {
        SCOPED_TRACE("the window");
        PixelImage camera;
        ASSERT_TRUE(renderer.ReadScreenshot(camera));
        ASSERT_EQ(camera.size, Screen);
        EXPECT_EQ(camera.At(3, 5), PictureAt(3, Screen.y - 1 - 5)) << "the camera holds it";
        // Not yet swapped: the back buffer holds what the frame put in the window.
        std::vector<uint8_t> raw(static_cast<size_t>(Screen.x) * Screen.y * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Screen.x, Screen.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        int different = 0;
        for (int y = 0; y < Screen.y; ++y) {
            for (int x = 0; x < Screen.x; ++x) {
                const uint8_t* p = &raw[(static_cast<size_t>(y) * Screen.x + x) * 4];
                const glm::u8vec4 seen = camera.At(x, Screen.y - 1 - y);
                if (p[0] != seen.r || p[1] != seen.g || p[2] != seen.b) ++different;
            }
        }
        EXPECT_EQ(different, 0) << "pixels the window shows unlike the camera";
    }

    for (size_t i = 0; i < CopySizes.size(); ++i) {
        const glm::ivec2 size = CopySizes[i];
        SCOPED_TRACE("blit to " + std::to_string(size.x) + "x" + std::to_string(size.y));
        const MaterialProperty* copied = renderer.Globals().Find(CopyName(i));
        ASSERT_NE(copied, nullptr);
        PixelImage image;
        ASSERT_TRUE(
            renderer.Device().ReadDeviceTexture(copied->deviceTexture, copied->textureSize, image));
        ASSERT_EQ(image.size, size);
        int worst = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                // Read-backs keep the top row first; GL's rows count up.
                const glm::vec3 expected = Bilinear(size, x, size.y - 1 - y);
                const glm::u8vec4 got = image.At(x, y);
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, static_cast<int>(std::lround(std::abs(
                                                expected[k] - static_cast<float>(got[k])))));
            }
        }
        EXPECT_LE(worst, FilterTolerance);
    }
}

TEST(DeviceCopyPixels, TheWindowShowsTheCameraAndBlitsFilterBilinearlyAtAnySize) {
    if (std::getenv("DISPLAY")) {
        CopyAndCheck();
        return;
    }
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int code = test::RunUnderVirtualDisplay(
        {self, "--gtest_filter=DeviceCopyPixels."
               "TheWindowShowsTheCameraAndBlitsFilterBilinearlyAtAnySize"});
    EXPECT_EQ(code, 0);
}

} // namespace
} // namespace pombel
