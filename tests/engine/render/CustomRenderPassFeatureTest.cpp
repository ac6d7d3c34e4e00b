// The blur chain as the renderer runs it for a camera, recorded on the null
// device: its targets, passes and published textures per level.
#include "engine/render/CustomRenderPassFeature.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include <spdlog/fmt/fmt.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"
#include "tests/support/BlurReaders.h"

namespace pombel {
namespace {

using Pass = CustomRenderPassFeature::CustomRenderPass;

struct BlurFrame : ::testing::Test {
    NullRenderer renderer;
    FrameScene frame;
    // Owned by the renderer's pipeline, so the renderer has to be declared before this reference.
    CustomRenderPassFeature& feature = renderer.Pipeline().AddFeature<CustomRenderPassFeature>();

    BlurFrame() {
        frame.cameras.push_back({.name = "Main"});
        // Reads all four levels, so the whole chain runs unless a test replaces the batches.
        frame.overlayBatches.push_back(test::BlurReader(0b1111));
    }
    // Describes the pass's commands from the latest Render only; a frame in which the pass did not
    // run gives an empty list.
    std::vector<std::string> Recorded() {
        std::vector<std::string> lines;
        for (const RenderCommand& c : renderer.Recorder().CommandsOf("_CustomRenderPass"))
            lines.push_back(c.Describe());
        return lines;
    }
};

// The commands expected for one level, in order. Each level copies the camera's color, not the
// level above it, then blurs Temp1 into Temp2 along x and back into Temp1 along y, so Temp1 is the
// one published. The offset is two texels of that level's own size: at 250 wide it is 2 / 250 =
// 0.008. The division stays in float so that the printed digits can match those of the recorded
// command.
std::vector<std::string> LevelCommands(int level, int width, int height) {
    const std::string t1 = fmt::format("_Grab{}_Temp1", level);
    const std::string t2 = fmt::format("_Grab{}_Temp2", level);
    return {
        fmt::format("GetTemporaryRT {} {}x{}", t1, width, height),
        fmt::format("GetTemporaryRT {} {}x{}", t2, width, height),
        fmt::format("Blit _CameraColorTexture -> {}", t1),
        fmt::format("SetGlobalVector offsets = ({}, 0, 0, 0)", 2.0f / static_cast<float>(width)),
        fmt::format("Blit {} -> {} through Hidden/SeparableGlassBlur", t1, t2),
        fmt::format("SetGlobalVector offsets = (0, {}, 0, 0)", 2.0f / static_cast<float>(height)),
        fmt::format("Blit {} -> {} through Hidden/SeparableGlassBlur", t2, t1),
        fmt::format("SetGlobalTexture _GrabBlurTexture_{} = {}", level, t1),
    };
}

TEST_F(BlurFrame, EachLevelStartsFromTheCameraAndBlursAlongXThenY) {
    renderer.Render(frame, {1001, 600});
    std::vector<std::string> expected = {"SetGlobalTexture _CameraTexture = _CameraColorTexture"};
    // Each level is the screen divided by 1, 2, 4 and 8 with the remainder dropped: 1001 gives
    // 1001, 500, 250, 125.
    const glm::ivec2 sizes[] = {{1001, 600}, {500, 300}, {250, 150}, {125, 75}};
    for (int level = 0; level < 4; ++level) {
        const auto lines = LevelCommands(level, sizes[level].x, sizes[level].y);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(Recorded(), expected);

    // The globals point at each level's own result, at its size.
    std::set<uint64_t> handles;
    for (int level = 0; level < 4; ++level) {
        const MaterialProperty* blurred = renderer.Globals().Find(Pass::GlobalName(level));
        ASSERT_NE(blurred, nullptr) << level;
        EXPECT_EQ(blurred->textureSize, sizes[level]) << level;
        handles.insert(blurred->deviceTexture);
    }
    // Four different handles, none of them zero: no level publishes another's target or a missing
    // texture.
    EXPECT_EQ(handles.size(), 4u);
    EXPECT_EQ(handles.count(0), 0u);
}

// Only widths are compared; the height of 8 in the cases is there just to make a full size.
struct LevelCase {
    const char* name;
    glm::ivec2 screen;
    std::array<int, 4> widths;
};

class BlurLevelSizes : public ::testing::TestWithParam<LevelCase> {};

// Truncation matters at the small end: 7 gives 7, 3, 1 and then 0, not 1. LevelSizes reports that
// zero as it is, and leaving such a level out happens when the frame is rendered.
TEST_P(BlurLevelSizes, HalveWithTruncation) {
    const auto sizes = Pass::LevelSizes(GetParam().screen);
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i].x, GetParam().widths[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Screens, BlurLevelSizes,
                         ::testing::Values(LevelCase{"Even", {1000, 8}, {1000, 500, 250, 125}},
                                           LevelCase{"Odd", {1001, 8}, {1001, 500, 250, 125}},
                                           LevelCase{"Tiny", {7, 8}, {7, 3, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlurFrame, ALevelTooSmallForTheWindowIsSkipped) {
    // Width 6 gives 6, 3, 1, 0. Level 2 is still one pixel wide and gets published, while level 3
    // has no width and must leave no global behind.
    renderer.Render(frame, {6, 600});
    EXPECT_NE(renderer.Globals().Find(Pass::GlobalName(2)), nullptr);
    EXPECT_EQ(renderer.Globals().Find(Pass::GlobalName(3)), nullptr);
}

TEST_F(BlurFrame, RunsBeforeTransparentsFromItsFirstFrameWithOneMaterial) {
    // The event differs before and after the first Render, so the feature's setup happens during
    // that frame and must already take effect in it.
    EXPECT_EQ(feature.m_ScriptablePass.renderPassEvent,
              RenderPassEvent::AfterRenderingPostProcessing);
    renderer.Render(frame, {540, 960});
    EXPECT_EQ(feature.m_ScriptablePass.renderPassEvent,
              RenderPassEvent::BeforeRenderingTransparents);
    const Material* first = feature.m_ScriptablePass.material.get();
    ASSERT_NE(first, nullptr);
    // A second frame must keep the same material object rather than create one per frame.
    renderer.Render(frame, {540, 960});
    EXPECT_EQ(feature.m_ScriptablePass.material.get(), first);
}

TEST_F(BlurFrame, AShaderAssignedBeforehandIsUsedInsteadOfTheNamedOne) {
    const ShaderSource& named = ShaderLibrary::Find(Pass::ShaderName)->Source();
    // Same source under another name, so the name in the recorded blit is what tells the two
    // shaders apart. It has to be assigned before the first Render, when the material is made.
    Shader& own = ShaderLibrary::Register({"Test/OwnGlassBlur", named.vertex, named.fragment, {}});
    feature.m_ScriptablePass.shader = &own;
    renderer.Render(frame, {64, 64});
    EXPECT_EQ(feature.m_ScriptablePass.material->GetShader(), &own);
    // Index 5 is the first blur: the camera texture global, two targets, the copy and the x offset
    // come before it.
    EXPECT_EQ(Recorded()[5], "Blit _Grab0_Temp1 -> _Grab0_Temp2 through Test/OwnGlassBlur");
}

TEST_F(BlurFrame, TargetsArePooledAndRemadeOnlyWhenTheWindowResizes) {
    renderer.Render(frame, {540, 960});
    const size_t made = renderer.Device().TemporaryTargetsMade();
    // Two temporaries for each of the four levels.
    EXPECT_EQ(made, 8u);
    const uint64_t level0 = renderer.Globals().Find(Pass::GlobalName(0))->deviceTexture;
    for (int i = 0; i < 10; ++i)
        renderer.Render(frame, {540, 960});
    EXPECT_EQ(renderer.Device().TemporaryTargetsMade(), made);
    // The same handle as well as the same count: level 0 gets its own target back every frame.
    EXPECT_EQ(renderer.Globals().Find(Pass::GlobalName(0))->deviceTexture, level0);
    // A second camera in the same frame reuses the first one's targets.
    frame.cameras.push_back({.name = "CloseUp", .depth = 5});
    renderer.Render(frame, {540, 960});
    EXPECT_EQ(renderer.Device().TemporaryTargetsMade(), made);

    renderer.Render(frame, {1080, 1920});
    renderer.Render(frame, {1080, 1920});
    // One new set of eight for the new size, and none for the second frame at it. The new levels 1
    // to 3 have the sizes of the old levels 0 to 2, such as 540x960, yet the expected total of 16
    // means those do not save a target.
    EXPECT_EQ(renderer.Device().TemporaryTargetsMade(), 2 * made);
}

TEST_F(BlurFrame, OnlyTheLevelsSomethingDrawnReadsAreMade) {
    // Bits 3 and 1, given in that order. The commands still come in level order, with 540x960
    // giving 270x480 for level 1 and 67x120 for level 3.
    frame.overlayBatches = {test::BlurReader(0b1000), test::BlurReader(0b0010)};
    renderer.Render(frame, {540, 960});
    std::vector<std::string> expected = {"SetGlobalTexture _CameraTexture = _CameraColorTexture"};
    for (const auto& lines : {LevelCommands(1, 270, 480), LevelCommands(3, 67, 120)})
        expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(Recorded(), expected);
    EXPECT_EQ(renderer.Device().TemporaryTargetsMade(), 4u);

    // A batch with no triangles shows nothing; with nothing reading, no pass.
    frame.overlayBatches.back().vertices.clear();
    frame.overlayBatches.front().vertices.clear();
    renderer.Render(frame, {540, 960});
    EXPECT_TRUE(Recorded().empty());

    // A mesh's material counts as much as the interface's.
    const std::shared_ptr<Mesh> box = MeshBuilder().Box({}).Build();
    // Only the reader's material is kept, so the overlay stays empty and the mesh alone asks for
    // level 0. The frame item holds raw pointers, which is why both shared pointers live here
    // until after Render.
    const std::shared_ptr<Material> level0 = test::BlurReader(0b0001).material;
    frame.items.push_back({.mesh = box.get(), .material = level0.get()});
    renderer.Render(frame, {540, 960});
    // One camera texture global plus the eight commands of a single level.
    EXPECT_EQ(renderer.Recorder().CommandsOf("_CustomRenderPass").size(), 9u);
    EXPECT_NE(renderer.Globals().Find(Pass::GlobalName(0)), nullptr);
}

TEST_F(BlurFrame, CamerasDrawingIntoATextureAreNotBlurred) {
    frame.cameras.clear();
    // The fixture's overlay still reads every level, so the texture target is the only reason for
    // the pass to stay away.
    frame.cameras.push_back({.name = "Icon", .target = Texture::CreateRenderTarget({64, 64})});
    renderer.Render(frame, {540, 960});
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(renderer.Globals().Find(Pass::GlobalName(0)), nullptr);
}

} // namespace
} // namespace pombel
