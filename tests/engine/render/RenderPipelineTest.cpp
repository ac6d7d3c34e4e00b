/*
 * Runs the render pipeline on a null renderer and checks the order of its work through the
 * recorded log. A sample feature queues its pass for every camera; the pipeline configures the
 * pass, sorts it in among the opaque and transparent draws and executes it, and the pass records
 * its blits into a pooled command list. The other tests cover camera order and clears, blob
 * shadows, the overlay and the shader library. Most share a fixture with one camera, one box and
 * one sprite batch, and change its frame before rendering.
 */
#include "engine/render/RenderPipeline.h"

#include <gtest/gtest.h>

#include <spdlog/fmt/fmt.h>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ShaderLibrary.h"

namespace pombel {
namespace {

// A pass of the kind the menus' frosted panels need: copy the camera picture
// into a smaller target, run it through a material twice and publish it.
class HalfBlurPass : public RenderPass {
public:
    int configured = 0;
    // Made on the first Configure and kept from then on, so that later frames do not create a
    // material each.
    std::shared_ptr<Material> material;

    void Configure(CommandList&, const TextureDescriptor&) override {
        ++configured;
        // The event changes here, after the pass has been queued. The pipeline must therefore sort
        // its passes after configuring them, or this one would still run at the event set by the
        // feature.
        renderPassEvent = RenderPassEvent::BeforeRenderingTransparents;
        if (!material) material = Material::Create(BuiltinShader::Blit);
    }

    void Execute(RenderContext& context, const RenderingData& data) override {
        // The name labels the list in the log, as in "Execute _HalfBlur", and is the key by which
        // a test looks up its commands.
        CommandList& cmd = context.CommandLists().Get("_HalfBlur");
        // Whole-number division rounds down, so a screen 1001 wide gives a target 500 wide.
        const int w = data.screenSize.x / 2, h = data.screenSize.y / 2;
        // Two targets are needed because a blit reads one while it writes the other. The picture
        // goes from the first to the second and back again.
        cmd.GetTemporaryRT("_Half_Temp1", w, h);
        cmd.GetTemporaryRT("_Half_Temp2", w, h);
        cmd.Blit(source, RenderTargetId::Temporary("_Half_Temp1"));
        // The offset is recorded between the blits and takes effect in that order, so each blit
        // sees the value set just before it: two texels sideways for the first, two texels up for
        // the second. Moving either line would blur the wrong way.
        cmd.SetGlobalVector("offsets", {2.0f / w, 0, 0, 0});
        cmd.Blit(RenderTargetId::Temporary("_Half_Temp1"), RenderTargetId::Temporary("_Half_Temp2"),
                 material);
        cmd.SetGlobalVector("offsets", {0, 2.0f / h, 0, 0});
        cmd.Blit(RenderTargetId::Temporary("_Half_Temp2"), RenderTargetId::Temporary("_Half_Temp1"),
                 material);
        // After an even number of material blits the result is back in the first target, so that
        // is the one to publish.
        cmd.SetGlobalTexture("_HalfBlurTexture", RenderTargetId::Temporary("_Half_Temp1"));
        // The list has to run before it is released, since the pool may hand a released list out
        // again for other commands.
        context.ExecuteCommandList(cmd);
        context.CommandLists().Release(cmd);
    }

    // Set by the feature when it queues the pass, so it has to be there before Execute reads it.
    RenderTargetId source;
};

// Owns the pass and queues it without a copy: the tests read the changes made by Configure from
// this very member. The feature must therefore live at least as long as the render that uses its
// pass.
class HalfBlurFeature : public RendererFeature {
public:
    HalfBlurPass pass;
    int created = 0;
    void Create() override {
        ++created;
        // Deliberately a different event from the one Configure sets, so that a test can tell
        // which of the two counts.
        pass.renderPassEvent = RenderPassEvent::AfterRenderingPostProcessing;
    }
    void AddRenderPasses(PassQueue& renderer, const RenderingData&) override {
        pass.source = renderer.CameraColorTarget();
        renderer.EnqueuePass(pass);
    }
};

// One lit box in front of the camera, one transparent sprite batch.
struct OneCameraFrame : ::testing::Test {
    NullRenderer renderer;
    FrameScene frame;
    // The draw item holds bare pointers to the mesh and the material, so the fixture keeps both
    // alive for the whole test.
    std::shared_ptr<Mesh> box = MeshBuilder().Box({}).Build();
    std::shared_ptr<Material> lit = Material::Create(BuiltinShader::Lit);

    OneCameraFrame() {
        frame.cameras.push_back({.name = "Main", .position = {0, 0, -5}});
        frame.items.push_back({.mesh = box.get(), .material = lit.get()});
        VertexBatch sprites;
        sprites.material = Material::Create(BuiltinShader::Particle);
        // Six blank vertices make two triangles. The null device records just how many there are,
        // which is the 6 at the end of the DrawVertices line.
        sprites.vertices.resize(6);
        frame.worldBatches.push_back(sprites);
    }
    const std::vector<std::string>& Log() { return renderer.Recorder().Log(); }
    size_t IndexOf(const std::string& line) {
        const auto& log = Log();
        // A line that is missing gives the size of the log, which is larger than every real index.
        // Tests that compare positions have to rule that out first.
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
};

TEST_F(OneCameraFrame, PassRecordsTargetsBlitsAndGlobalsInOrder) {
    auto& feature = renderer.Pipeline().AddFeature<HalfBlurFeature>();
    // Create has already run when AddFeature returns, before anything is rendered.
    EXPECT_EQ(feature.created, 1);
    renderer.Render(frame, {1001, 600});

    std::vector<std::string> described;
    for (const RenderCommand& c : renderer.Recorder().CommandsOf("_HalfBlur"))
        described.push_back(c.Describe());
    const std::vector<std::string> expected = {
        "GetTemporaryRT _Half_Temp1 500x300",
        "GetTemporaryRT _Half_Temp2 500x300",
        "Blit _CameraColorTexture -> _Half_Temp1",
        fmt::format("SetGlobalVector offsets = ({}, 0, 0, 0)", 2.0f / 500),
        "Blit _Half_Temp1 -> _Half_Temp2 through Hidden/Blit",
        fmt::format("SetGlobalVector offsets = (0, {}, 0, 0)", 2.0f / 300),
        "Blit _Half_Temp2 -> _Half_Temp1 through Hidden/Blit",
        "SetGlobalTexture _HalfBlurTexture = _Half_Temp1",
    };
    EXPECT_EQ(described, expected);

    // The globals hold what the list set, pointing at the target's texture.
    const MaterialProperty* blurred = renderer.Globals().Find("_HalfBlurTexture");
    ASSERT_NE(blurred, nullptr);
    EXPECT_NE(blurred->deviceTexture, 0u);
    EXPECT_EQ(blurred->textureSize, glm::ivec2(500, 300));
    // Globals keep the last value set, so the offset of the second blur remains and the first one,
    // (2 / 500, 0, 0, 0), is gone.
    EXPECT_EQ(renderer.Globals().GetVector("offsets"), glm::vec4(0, 2.0f / 300, 0, 0));
    // Temporaries are reclaimed when the camera ends.
    EXPECT_TRUE(renderer.Recorder().Temporaries().empty());
}

TEST_F(OneCameraFrame, ConfigureMovesThePassBeforeTransparents) {
    auto& feature = renderer.Pipeline().AddFeature<HalfBlurFeature>();
    EXPECT_EQ(feature.pass.renderPassEvent, RenderPassEvent::AfterRenderingPostProcessing);
    renderer.Render(frame, {800, 600});
    EXPECT_EQ(feature.pass.renderPassEvent, RenderPassEvent::BeforeRenderingTransparents);

    const size_t opaque = IndexOf("DrawMesh Pombel/Lit");
    const size_t pass = IndexOf("Execute _HalfBlur");
    const size_t transparent = IndexOf("DrawVertices Pombel/Particle 6");
    // This makes sure the transparent draw was found. The two checks after it put the others at
    // smaller indices, which proves that they were found too.
    ASSERT_LT(transparent, Log().size());
    EXPECT_LT(opaque, pass);
    EXPECT_LT(pass, transparent);
}

TEST_F(OneCameraFrame, PassesRunPerFrameWithPooledListsAndOneMaterial) {
    auto& feature = renderer.Pipeline().AddFeature<HalfBlurFeature>();
    renderer.Render(frame, {800, 600});
    // Taken after one render, when the pool has made the lists a frame needs. Five more frames
    // must get by with those, which works only if every list is released.
    const size_t lists = renderer.CommandLists().Created();
    const Material* first = feature.pass.material.get();
    for (int i = 0; i < 5; ++i)
        renderer.Render(frame, {800, 600});
    EXPECT_EQ(feature.pass.configured, 6);
    EXPECT_EQ(feature.pass.material.get(), first);
    EXPECT_EQ(renderer.CommandLists().Created(), lists);
    // The statistics cover one frame: after six renders they still show a single pass.
    EXPECT_EQ(renderer.Stats().passes, 1);
}

TEST_F(OneCameraFrame, CamerasDrawInDepthOrderWithTheirClears) {
    // Main has the default depth and was added first. With 5 and -1 added after it, the drawing
    // order must be Backdrop, Main, CloseUp, so it cannot come from the order in the list.
    frame.cameras.push_back(
        {.name = "CloseUp", .clearFlags = CameraClearFlags::DepthOnly, .depth = 5});
    frame.cameras.push_back(
        {.name = "Backdrop", .clearFlags = CameraClearFlags::SolidColor, .depth = -1});
    renderer.Pipeline().AddFeature<HalfBlurFeature>();
    renderer.Render(frame, {800, 600});

    std::vector<std::string> cameraLines;
    for (const std::string& line : Log()) {
        if (line.starts_with("BeginCamera") || line.starts_with("Clear") ||
            line.starts_with("DrawFullscreen") || line.starts_with("Execute"))
            cameraLines.push_back(line);
    }
    // Main clears to the sky, so a fullscreen sky draw follows its clear. Backdrop has a solid
    // color and no sky, and CloseUp clears depth alone to keep the picture beneath it. The pass
    // runs once for every camera.
    const std::vector<std::string> expected = {
        "BeginCamera Backdrop", "Clear color depth",   "Execute _HalfBlur",
        "BeginCamera Main",     "Clear color depth",   "DrawFullscreen Hidden/Sky",
        "Execute _HalfBlur",    "BeginCamera CloseUp", "Clear depth",
        "Execute _HalfBlur",
    };
    EXPECT_EQ(cameraLines, expected);
    EXPECT_EQ(renderer.Stats().cameras, 3);
}

struct ShadowCase {
    const char* name;
    ShadowQuality quality;
    const char* drawn; // the one shadow draw expected, or null for none
};

const ShadowCase ShadowCases[] = {
    {"Off", ShadowQuality::Off, nullptr},
    {"Low", ShadowQuality::Low, "DrawVertices Hidden/BlobShadowDisc 72"}, // one 24-triangle disc
    {"High", ShadowQuality::High, "DrawVertices Hidden/BlobShadow 6"},    // one quad
};

void PrintTo(const ShadowCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from Test, so the parameter comes in through the interface alone;
// TestWithParam would bring a second Test base.
struct BlobShadows : OneCameraFrame, ::testing::WithParamInterface<ShadowCase> {};

INSTANTIATE_TEST_SUITE_P(Quality, BlobShadows, ::testing::ValuesIn(ShadowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BlobShadows, OnlyForCastersAboveTheGroundAtTheChosenQuality) {
    frame.items[0].castShadow = true;
    frame.items[0].shadowCentre = {0, 0.5f, 0};
    // A copy of the caster, moved to 3 below the ground. Together with the copy that casts
    // nothing, the frame has three items of which one may leave a shadow.
    DrawItem buried = frame.items[0];
    buried.shadowCentre = {0, -3, 0};
    frame.items.push_back(buried);
    DrawItem noShadow = frame.items[0];
    noShadow.castShadow = false;
    frame.items.push_back(noShadow);
    renderer.SetShadowQuality(GetParam().quality);
    renderer.Render(frame, {800, 600});
    std::vector<std::string> shadowDraws;
    for (const std::string& line : Log()) {
        // The word is part of both shader names, the disc's and the quad's, so a draw of the wrong
        // quality is caught as well.
        if (line.find("BlobShadow") != std::string::npos) shadowDraws.push_back(line);
    }
    // The null has to be tested first, because a std::string may not be made from a null pointer.
    if (GetParam().drawn)
        EXPECT_EQ(shadowDraws, std::vector<std::string>{GetParam().drawn});
    else
        EXPECT_TRUE(shadowDraws.empty());
}

TEST_F(OneCameraFrame, OverlayDrawsAfterEveryCamera) {
    VertexBatch quad;
    quad.material = Material::Create(BuiltinShader::UiDefault);
    quad.vertices.resize(6);
    frame.overlayBatches.push_back(quad);
    frame.cameras.push_back({.name = "Second", .depth = 1});
    renderer.Render(frame, {800, 600});
    const size_t overlay = IndexOf("DrawVertices UI/Default 6");
    EXPECT_GT(overlay, IndexOf("BeginCamera Second"));
    EXPECT_EQ(Log().back(), "EndFrame");
    // Being last but one puts the overlay after everything the cameras drew, their transparent
    // batches included.
    EXPECT_EQ(Log()[Log().size() - 2], "DrawVertices UI/Default 6");
}

TEST(ShaderLibrary, FindsBuiltinsAndRegisteredShadersByName) {
    EXPECT_NE(ShaderLibrary::Find(BuiltinShader::Lit), nullptr);
    EXPECT_EQ(ShaderLibrary::Find("Hidden/NotThere"), nullptr);
    Shader& made =
        ShaderLibrary::Register({.name = "Test/Glow", .vertex = "v", .fragment = "f", .state = {}});
    EXPECT_EQ(ShaderLibrary::Find("Test/Glow"), &made);
    // Copied before registering again, as the shader is updated in place and the reference would
    // show the new version.
    const uint64_t version = made.Version();
    // Registering again updates the same shader, so materials see the change.
    Shader& again = ShaderLibrary::Register(
        {.name = "Test/Glow", .vertex = "v2", .fragment = "f2", .state = {}});
    EXPECT_EQ(&again, &made);
    EXPECT_GT(made.Version(), version);
    EXPECT_EQ(made.Source().vertex, "v2");
}

} // namespace
} // namespace pombel
