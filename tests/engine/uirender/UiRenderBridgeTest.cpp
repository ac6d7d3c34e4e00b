// The draw list becomes the renderer's batches: textures, clips, shaders and
// the material properties that reach them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/LogCapture.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRender.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiSystem.h"
#include "engine/uirender/SpriteRegistry.h"
#include "engine/uirender/UiRenderBridge.h"
#include "engine/uirender/UiRenderShaders.h"
#include "tests/engine/uirender/UiRenderTestSupport.h"
#include "tests/support/TestWorld.h"

namespace pombel {
namespace {

// Byte 128 of an 8-bit channel reads as 128/255, about 0.502 and not 0.5; the glyph material's
// face edge has to match it.
constexpr float OnEdge = 128.0f / 255.0f;

// The texture kind stays at its default, which the bridge turns into a batch without a texture.
// The material comes as a raw pointer, so whoever made it keeps it alive until the list is
// submitted.
UiDrawState Plain(std::string_view shader, const UiMaterial* material = nullptr) {
    UiDrawState state;
    state.shader = shader;
    state.material = material;
    return state;
}
UiDrawState Picture(std::string_view sprite) {
    UiDrawState state = Plain(UiShaders::Default);
    state.texture = UiTextureKind::Sprite;
    state.sprite = sprite;
    return state;
}
// Takes the font's own material, not a copy, and keeps raw pointers to both: the font has to
// outlive the draw list.
UiDrawState Glyphs(const Font& font) {
    UiDrawState state = Plain(UiShaders::SdfText, font.Material().get());
    state.texture = UiTextureKind::FontAtlas;
    state.font = &font;
    return state;
}

// Falls back to "none" for a batch without a material or shader, so a failed test prints a name
// where it would otherwise read through null.
std::string ShaderOf(const VertexBatch& batch) {
    return batch.material && batch.material->GetShader() ? batch.material->GetShader()->Name()
                                                         : "none";
}

// A bridge on a bare world, fed hand-made draw lists.
struct BridgeWorld {
    World world;
    UiRenderBridge& bridge = world.AddSystem<UiRenderBridge>();
    UiDrawList list;

    void Quad(UiDrawLayer& layer, const UiDrawState& state, glm::vec2 min, glm::vec2 max,
              bool clipped = false, glm::vec4 clip = glm::vec4(0.0f)) {
        // A new writer for each quad, so nothing set on one writer carries over to the next quad.
        UiMeshWriter writer(layer);
        writer.SetClip(clipped, clip);
        writer.SetState(state);
        writer.AddQuad(min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.2f, 0.4f, 0.6f, 0.8f});
    }
    void WorldQuad(const UiDrawState& state, const glm::mat4& matrix, glm::vec2 min,
                   glm::vec2 max) {
        UiMeshWriter writer(list.world);
        writer.SetState(state);
        writer.SetMatrix(matrix);
        writer.AddQuad(min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f));
        ++commandsAdded;
    }
    // Submits as the next frame would.
    void Submit() {
        world.Step(test::FrameStep);
        // The list is not emptied here, so submitting again sends the same quads for another
        // frame.
        bridge.Submit(world, list);
    }
    const std::vector<VertexBatch>& Overlay() { return Graphics::Of(world).OverlayBatches(); }
    int commandsAdded = 0;
};

TEST(UiRenderBridge, EachKindOfCommandBecomesABatchWithItsTextureClipAndShader) {
    BridgeWorld w;
    const auto font = test::GameFont();
    ASSERT_TRUE(font->IsValid());
    const auto grey = UiMaterial::Create("Locked", UiShaders::Greyscale);
    const glm::vec4 clip{10.0f, 20.0f, 300.0f, 200.0f};
    // The four quads differ in texture, material or clip, so no two can share a batch. Batch order
    // follows the order in which they are added.
    w.Quad(w.list.screen, Plain(UiShaders::Default), {0, 0}, {10, 20});
    w.Quad(w.list.screen, Picture(SpriteRegistry::Circle), {20, 0}, {30, 10});
    w.Quad(w.list.screen, Glyphs(*font), {40, 0}, {50, 10});
    w.Quad(w.list.screen, Plain(UiShaders::Greyscale, grey.get()), {60, 0}, {70, 10}, true, clip);
    w.Submit();

    const auto& batches = w.Overlay();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(ShaderOf(batches[0]), "UI/Image");
    EXPECT_EQ(batches[0].texture, nullptr); // plain color: the shader samples white
    EXPECT_EQ(ShaderOf(batches[1]), "UI/Image");
    // The same pointer: the bridge uses the registry's texture and does not make one of its own.
    EXPECT_EQ(batches[1].texture, SpriteRegistry::Find(SpriteRegistry::Circle));
    EXPECT_EQ(batches[1].texture->Format(), TextureFormat::RGBA8);
    EXPECT_EQ(ShaderOf(batches[2]), "UI/SdfText");
    ASSERT_NE(batches[2].texture, nullptr);
    EXPECT_EQ(batches[2].texture->Format(), TextureFormat::R8);
    EXPECT_EQ(batches[2].texture->Size(),
              glm::ivec2(font->Atlas().Width(), font->Atlas().Height()));
    EXPECT_FLOAT_EQ(batches[2].material->GetFloat(UiRenderShaders::FaceEdge), OnEdge);
    EXPECT_EQ(ShaderOf(batches[3]), "UI/Greyscale");
    EXPECT_EQ(batches[3].clip, clip);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(batches[i].clip.has_value()) << i;
    // Overlay materials draw over everything; none writes depth.
    for (const VertexBatch& b : batches) {
        EXPECT_FALSE(b.material->State().depthTest);
        EXPECT_FALSE(b.material->State().depthWrite);
        EXPECT_EQ(b.material->State().blend, BlendMode::Alpha);
    }
}

TEST(UiRenderBridge, QuadsBecomeTwoTrianglesInTheDrawListsCornerOrder) {
    BridgeWorld w;
    w.Quad(w.list.screen, Plain(UiShaders::Default), {1, 2}, {11, 22});
    w.Submit();
    ASSERT_EQ(w.Overlay().size(), 1u);
    const std::vector<Vertex>& v = w.Overlay()[0].vertices;
    const std::vector<UiVertex>& q = w.list.screen.vertices;
    ASSERT_EQ(v.size(), 6u);
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2, so four list
    // vertices become six and v[5] is corner 3.
    const int corner[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].position, q[corner[i]].position) << i;
        EXPECT_EQ(v[i].uv, q[corner[i]].uv) << i;
        EXPECT_EQ(v[i].color, q[corner[i]].color) << i;
    }
    // The upper-left corner samples the picture's first row (v = 0).
    EXPECT_EQ(v[5].uv, glm::vec2(0.0f, 0.0f));
    // Corner 0 sits on the same left edge at the picture's last row, so v is 1 there.
    EXPECT_EQ(v[0].uv, glm::vec2(0.0f, 1.0f));
}

// Texts share the font's material; changing it once changes all of them,
// frame after frame, through the whole draw path. A text with its own copy
// keeps its own look.
TEST(UiRenderBridge, TheFontsSharedOutlineReachesEveryTextEachFrame) {
    test::DeviceWorld w;
    const auto font = test::GameFont();
    const auto& look = font->Material();
    // The font lives for the whole run, so its look is saved here and put back at the end;
    // otherwise later tests would draw with this outline.
    const float widthBefore = look->GetFloat(UiMaterial::OutlineWidth);
    const glm::vec4 colorBefore = look->GetColor(UiMaterial::OutlineColor);
    // A clone has its own values: its 0.9 stays, whatever is later set on the shared look.
    const auto own = look->Clone("Badge look");
    own->SetFloat(UiMaterial::OutlineWidth, 0.9f);
    for (const char* name : {"Score", "Badge", "Timer"}) {
        RectTransform& rect =
            RectTransform::Create(w.world, name, w.Canvas(), {.sizeDelta = {400, 100}});
        // Null means the font's shared material, which Score and Timer use. The names are compared
        // as strings, since == on two char pointers would compare addresses.
        rect.Object().AddComponent<Text>(TextDef{
            .text = name, .font = font, .material = name == std::string("Badge") ? own : nullptr});
    }
    NullRenderer renderer;
    // Reads the batches anew on each call, in draw order. The fallback of -1 tells a material
    // without the property from one whose width is 0.
    const auto outlines = [&] {
        std::vector<float> found;
        for (const VertexBatch& b : Graphics::Of(w.world).OverlayBatches())
            found.push_back(b.material->GetFloat(UiMaterial::OutlineWidth, -1.0f));
        return found;
    };

    look->SetFloat(UiMaterial::OutlineWidth, 0.25f);
    look->SetColor(UiMaterial::OutlineColor, {0.1f, 0.2f, 0.3f, 1.0f});
    w.Step();
    EXPECT_EQ(outlines(), (std::vector<float>{0.25f, 0.9f, 0.25f}));
    const auto& batches = Graphics::Of(w.world).OverlayBatches();
    ASSERT_EQ(batches.size(), 3u);
    // Kept as a bare address to compare with the next frame's: the material must be the same
    // object, updated in place, not one made per frame.
    const Material* shared = batches[0].material.get();
    EXPECT_EQ(batches[2].material.get(), shared);
    EXPECT_EQ(shared->GetColor(UiMaterial::OutlineColor), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));

    // Zero is a real value and has to replace the 0.25 of the frame before.
    look->SetFloat(UiMaterial::OutlineWidth, 0.0f);
    w.Step();
    EXPECT_EQ(outlines(), (std::vector<float>{0.0f, 0.9f, 0.0f}));
    EXPECT_EQ(Graphics::Of(w.world).OverlayBatches()[0].material.get(), shared);

    // The renderer draws them over the scene, in order, six corners a glyph.
    RenderWorld(renderer, w.world, w.window.FramebufferSize());
    std::vector<std::string> draws;
    for (const std::string& line : renderer.Recorder().Log()) {
        if (line.starts_with("DrawVertices")) draws.push_back(line);
    }
    // Each name has five letters, and a glyph is two triangles: 5 x 6 = 30 vertices per text.
    EXPECT_EQ(draws,
              (std::vector<std::string>{"DrawVertices UI/SdfText 30", "DrawVertices UI/SdfText 30",
                                        "DrawVertices UI/SdfText 30"}));
    look->SetFloat(UiMaterial::OutlineWidth, widthBefore);
    look->SetColor(UiMaterial::OutlineColor, colorBefore);
}

TEST(UiRenderBridge, WorldQuadsSortWithTheSceneAndKeepAPlateUnderItsText) {
    BridgeWorld w;
    const auto font = test::GameFont();
    const UiDrawState plate = Plain(UiShaders::Default);
    const UiDrawState text = Glyphs(*font);
    const glm::mat4 overFighter = glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 0.0f});
    const glm::mat4 farAway = glm::translate(glm::mat4(1.0f), {10.0f, 2.0f, 0.0f});
    w.WorldQuad(plate, overFighter, {-1.0f, -0.25f}, {1.0f, 0.25f});
    // The text's own middle is at x = -0.25, the plate's at 0. Sorting by the quad's middle would
    // part the two; sorting by the matrix's translation gives both (0, 2, 0).
    w.WorldQuad(text, overFighter, {-0.8f, -0.2f}, {0.3f, 0.2f});
    w.WorldQuad(plate, farAway, {-1.0f, -0.25f}, {1.0f, 0.25f});
    w.Submit();

    EXPECT_TRUE(w.Overlay().empty());
    const auto& batches = Graphics::Of(w.world).WorldBatches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(ShaderOf(batches[0]), "UI/Image");
    EXPECT_EQ(ShaderOf(batches[1]), "UI/SdfText");
    // The text sorts exactly as its plate, so it never goes behind it.
    EXPECT_EQ(batches[0].sortCentre, batches[1].sortCentre);
    EXPECT_EQ(batches[0].sortCentre, glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(batches[2].sortCentre, glm::vec3(10.0f, 2.0f, 0.0f));
    for (const VertexBatch& b : batches) {
        // Scene geometry in front hides these quads, as they test depth. They write none, so the
        // plate cannot block the text lying in the same plane.
        EXPECT_TRUE(b.material->State().depthTest);
        EXPECT_FALSE(b.material->State().depthWrite);
        EXPECT_EQ(b.material->State().blend, BlendMode::Alpha);
    }
    // The world version of the font's material tests depth, unlike the overlay's, but still
    // carries the font's outline.
    EXPECT_FLOAT_EQ(batches[1].material->GetFloat(UiMaterial::OutlineWidth),
                    font->Material()->GetFloat(UiMaterial::OutlineWidth));
}

TEST(UiRenderBridge, AMissingSpriteOrShaderIsLoggedOnceAndDrawingGoesOn) {
    LogCapture log;
    BridgeWorld w;
    w.Quad(w.list.screen, Picture("no_such_sprite"), {0, 0}, {10, 10});
    w.Quad(w.list.screen, Plain("ui/no_such_shader"), {20, 0}, {30, 10});
    w.Quad(w.list.screen, Plain(UiShaders::Default), {40, 0}, {50, 10});
    // The same three quads go in each frame, and the count below is still 3, not 9: batches do not
    // pile up from frame to frame.
    for (int frame = 0; frame < 3; ++frame)
        w.Submit();
    const auto& batches = w.Overlay();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, nullptr);
    // An unknown shader name gets a fallback shader, and the quad after it is drawn as usual.
    EXPECT_EQ(ShaderOf(batches[1]), BuiltinShader::Missing);
    EXPECT_EQ(ShaderOf(batches[2]), "UI/Image");
    // Two missing names, one error each; logging in every frame would give 2 x 3 = 6.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "no_such_sprite"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "ui/no_such_shader"));
}

} // namespace
} // namespace pombel
