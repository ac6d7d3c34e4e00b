/*
 * Checks text handling from UTF-8 decoding and font loading through line layout to the quads that
 * screen and world texts add to the draw list. The layout tests call TextLayout directly and
 * compare sizes with each other, while the component tests build a UiWorld, step a frame and then
 * read its draw list. TestFont() hands out one shared font, so glyphs baked or material values set
 * by one test are still there for the next test in the same process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/WorldText.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

using test::TestFont;
using test::UiWorld;

TEST(Font, GlyphPresenceLooksOnlyAtTheFontItself) {
    const auto font = TestFont();
    ASSERT_TRUE(font->IsValid()) << font->Error();
    for (char32_t present : {U'A', U'z', U'0', U'!', U'é', U'Ü'})
        EXPECT_TRUE(font->HasGlyph(present)) << static_cast<uint32_t>(present);
    // One codepoint each from the CJK, emoji and Cyrillic ranges, so this relies on the test font
    // covering none of the three.
    for (char32_t absent : {char32_t(0x4E2D), char32_t(0x1F600), char32_t(0x0416)})
        EXPECT_FALSE(font->HasGlyph(absent)) << static_cast<uint32_t>(absent);
}

TEST(Font, AMissingFileIsAnErrorNamingThePath) {
    // The capture has to exist before Load runs, since the error is logged during the load and not
    // when the font is first used.
    LogCapture capture;
    const std::filesystem::path path = "/nowhere/fonts/Missing-Bold.ttf";
    const auto font = Font::Load(path);
    EXPECT_FALSE(font->IsValid());
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, path.string()));
    EXPECT_NE(font->Error().find(path.string()), std::string::npos);
    // An invalid font is harmless to use.
    EXPECT_FALSE(font->HasGlyph(U'A'));
    EXPECT_EQ(font->GetGlyph(U'A'), nullptr);
    EXPECT_EQ(TextLayout::Measure(*font, "Hello", {}), glm::vec2(0.0f));
}

TEST(Font, AFileThatIsNotAFontIsAnError) {
    LogCapture capture;
    const auto path = std::filesystem::temp_directory_path() / "pombel-not-a-font.ttf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and Load
    // sees the whole content.
    std::ofstream(path) << "this is not a font file at all";
    const auto font = Font::Load(path);
    EXPECT_FALSE(font->IsValid());
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, "not a TrueType font"));
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Error, path.string()));
    std::filesystem::remove(path);
}

TEST(Font, GlyphsAreBakedOnFirstUseWithDistanceFields) {
    const auto font = TestFont();
    // Read before the first GetGlyph, which is what bakes the glyph and raises the revision. The
    // character must not have been used earlier with the shared font, or it would already be in
    // the atlas and the revision would stay the same.
    const uint64_t before = font->Atlas().Revision();
    const FontGlyph* glyph = font->GetGlyph(U'Ā'); // outside the pre-baked ASCII
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->inAtlas);
    EXPECT_GT(font->Atlas().Revision(), before);
    EXPECT_EQ(font->GetGlyph(U'Ā'), glyph); // baked once

    // The distance field is inside (above the edge value) in the middle of
    // an "I" and outside at the bitmap's corner.
    const FontGlyph& i = *font->GetGlyph(U'I');
    const FontAtlas& atlas = font->Atlas();
    // The atlas holds one byte per pixel, row after row, so a pixel sits at y * width + x. The
    // cast comes first so that the product is computed in size_t and not in int.
    auto at = [&](glm::ivec2 p) {
        return atlas.Pixels()[static_cast<size_t>(p.y) * atlas.Width() + p.x];
    };
    EXPECT_GT(at(i.atlasPlace + i.size / 2), font->Settings().onEdgeValue);
    EXPECT_LT(at(i.atlasPlace), font->Settings().onEdgeValue);
}

TEST(TextLayout, PreferredSizeGrowsWithTheText) {
    Font& font = *TestFont();
    TextLayoutStyle style;
    style.fontSize = 40.0f;
    const glm::vec2 one = TextLayout::Measure(font, "W", style);
    const glm::vec2 word = TextLayout::Measure(font, "Wombat", style);
    const glm::vec2 two = TextLayout::Measure(font, "Wombat\nWombat", style);
    EXPECT_GT(one.x, 0.0f);
    EXPECT_GT(one.y, 0.0f);
    EXPECT_GT(word.x, one.x);
    // Height follows the number of lines and not the letters, so one letter and one word measure
    // equally high. Width is that of the widest line, so repeating the word on a second line adds
    // height only.
    EXPECT_FLOAT_EQ(word.y, one.y);
    EXPECT_FLOAT_EQ(two.x, word.x);
    EXPECT_GT(two.y, word.y);
    style.fontSize = 80.0f;
    EXPECT_NEAR(TextLayout::Measure(font, "Wombat", style).x, word.x * 2.0f, 1e-3f);
    EXPECT_EQ(TextLayout::Measure(font, "", style), glm::vec2(0.0f));
}

// Returns the leftmost and rightmost glyph edges as x and y, so .y of the result is a right edge
// and not a height. Without glyphs the start values come back, giving {1e9, -1e9}.
glm::vec2 GlyphSpanX(const TextLayoutResult& r) {
    float lo = 1e9f, hi = -1e9f;
    for (const TextGlyphQuad& g : r.glyphs) {
        lo = std::min(lo, g.min.x);
        hi = std::max(hi, g.max.x);
    }
    return {lo, hi};
}

// Y grows upwards in layout space, so the top is the largest max.y. A result without glyphs gives
// -1e9.
float GlyphTop(const TextLayoutResult& r) {
    float top = -1e9f;
    for (const TextGlyphQuad& g : r.glyphs)
        top = std::max(top, g.max.y);
    return top;
}

TEST(TextLayout, AlignmentShiftsTheGlyphs) {
    Font& font = *TestFont();
    const glm::vec2 rect(600, 300);
    auto layout = [&](TextAlignH h, TextAlignV v) {
        TextLayoutStyle style;
        style.alignH = h;
        style.alignV = v;
        return TextLayout::Build(font, "Go!", style, rect);
    };
    const auto left = layout(TextAlignH::Left, TextAlignV::Top);
    const auto centre = layout(TextAlignH::Center, TextAlignV::Middle);
    const auto right = layout(TextAlignH::Right, TextAlignV::Bottom);
    const float width = left.preferredSize.x;
    // The free space is 600 minus the text's width; centring shifts the glyphs by half of it and
    // right alignment by all of it. Comparing against the left-aligned layout cancels the offset
    // between the line's start and the first glyph's quad.
    EXPECT_NEAR(GlyphSpanX(centre).x - GlyphSpanX(left).x, (rect.x - width) / 2, 1e-3f);
    EXPECT_NEAR(GlyphSpanX(right).x - GlyphSpanX(left).x, rect.x - width, 1e-3f);
    // A quad also covers the distance field's padding around the letter, so it may reach past the
    // rectangle by up to that padding.
    EXPECT_LE(GlyphSpanX(right).y, rect.x + font.Settings().sdfPadding);
    // Top keeps the glyphs near the top edge, bottom near the bottom.
    EXPECT_GT(GlyphTop(left), GlyphTop(centre));
    EXPECT_GT(GlyphTop(centre), GlyphTop(right));
    EXPECT_LE(GlyphTop(left), rect.y + font.Settings().sdfPadding);
    EXPECT_EQ(left.glyphs.size(), 3u);
}

TEST(TextLayout, WrapBreaksAtSpacesToFitTheWidth) {
    Font& font = *TestFont();
    TextLayoutStyle style;
    style.wrap = true;
    const std::string text = "moo moo moo moo moo";
    // The extra unit keeps rounding from pushing the second "moo" onto a line of its own.
    const float width = TextLayout::Measure(font, "moo moo", style).x + 1.0f;
    const auto wrapped = TextLayout::Build(font, text, style, {width, 100});
    EXPECT_EQ(wrapped.lineCount, 3); // "moo moo" / "moo moo" / "moo"
    // Five words of three letters; the spaces produce no quads.
    EXPECT_EQ(wrapped.glyphs.size(), 15u);
    EXPECT_LE(GlyphSpanX(wrapped).y, width + font.Settings().sdfPadding);
    // A word longer than the line breaks between letters.
    EXPECT_EQ(TextLayout::Build(font, "moomoomoo", style, {width, 100}).lineCount, 2);
    style.wrap = false;
    EXPECT_EQ(TextLayout::Build(font, text, style, {width, 100}).lineCount, 1);
}

TEST(Text, DrawsWithTheFontsSharedMaterial) {
    UiWorld w;
    RectTransform& a = RectTransform::Create(w.world, "A", w.root, {.sizeDelta = {400, 100}});
    RectTransform& b = RectTransform::Create(w.world, "B", w.root, {.sizeDelta = {400, 100}});
    Text& first = a.Object().AddComponent<Text>(TextDef{.text = "00:59", .font = TestFont()});
    Text& second = b.Object().AddComponent<Text>(TextDef{.text = "Score", .font = TestFont()});
    test::StepFrames(w.world, 1);

    const UiDrawLayer& screen = w.ui.DrawList().screen;
    EXPECT_EQ(screen.QuadCount(), 10u); // one per visible character
    ASSERT_FALSE(screen.commands.empty());
    // This refers into the draw list, so it is read only before the next StepFrames builds the
    // list again.
    const UiDrawCommand& command = screen.commands.front();
    EXPECT_EQ(command.texture, UiTextureKind::FontAtlas);
    EXPECT_EQ(command.font, TestFont().get());
    EXPECT_EQ(command.shader, UiShaders::SdfText);
    EXPECT_EQ(screen.commands.size(), 1u); // same font and material: one batch

    // Turning the outline off through one text reaches every text of the font.
    first.GetMaterial()->SetFloat(UiMaterial::OutlineWidth, 0.99f);
    EXPECT_FLOAT_EQ(second.GetMaterial()->GetFloat(UiMaterial::OutlineWidth), 0.99f);
    EXPECT_EQ(command.material, TestFont()->Material().get());
    // The material belongs to the shared font and outlives this world, so the test value of 0.99
    // must not be left behind for other tests.
    TestFont()->Material()->SetFloat(UiMaterial::OutlineWidth, 0.0f);

    // A text with a look of its own is drawn in its own batch.
    second.SetMaterial(TestFont()->Material()->Clone("Win"));
    test::StepFrames(w.world, 1);
    EXPECT_EQ(w.ui.DrawList().screen.commands.size(), 2u);
}

TEST(WorldText, QuadsSitAtTheObjectInTheWorld) {
    UiWorld w;
    SceneObject& fighter = w.world.CreateObject("Fighter");
    fighter.GetTransform().SetPosition({10, 0, 4});
    SceneObject& label = w.world.CreateObject("Label", &fighter.GetTransform());
    label.GetTransform().SetLocalPosition({0, 2, 0});
    TextDef def{.text = "+8", .font = TestFont(), .fontSize = 0.5f};
    def.alignH = TextAlignH::Center;
    def.alignV = TextAlignV::Middle;
    label.AddComponent<WorldText>(def, WorldTextDef{.size = {2, 1}});
    test::StepFrames(w.world, 1);

    const UiDrawLayer& world = w.ui.DrawList().world;
    ASSERT_EQ(world.QuadCount(), 2u);
    // The box starts inside out, so the first vertex replaces both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : world.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Centred on the label's origin (10, 2, 4), about half a unit tall.
    EXPECT_NEAR((lo.x + hi.x) / 2, 10.0f, 0.1f);
    EXPECT_NEAR((lo.y + hi.y) / 2, 2.0f, 0.15f);
    EXPECT_FLOAT_EQ(lo.z, 4.0f);
    EXPECT_FLOAT_EQ(hi.z, 4.0f);
    EXPECT_GT(hi.y - lo.y, 0.3f);
    EXPECT_LT(hi.y - lo.y, 0.8f);
    EXPECT_EQ(w.ui.DrawList().screen.QuadCount(), 0u);

    label.SetActive(false);
    test::StepFrames(w.world, 1);
    EXPECT_EQ(w.ui.DrawList().world.QuadCount(), 0u);
}

struct Utf8Case {
    std::string bytes;
    std::vector<char32_t> codepoints;
};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // Each rejected byte gives its own Replacement, not each bad sequence: the three bytes ED A0
    // 80 give three. Decoding resumes at the next byte, so the z after FF survives.
    const std::vector<Utf8Case> cases = {
        {"abc", {U'a', U'b', U'c'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, U't', 0xE9}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {Utf8::Replacement}},                                               // cut short
        {"\xC0\xAF", {Utf8::Replacement, Utf8::Replacement}},                        // overlong
        {"\xED\xA0\x80", {Utf8::Replacement, Utf8::Replacement, Utf8::Replacement}}, // surrogate
        {"a\xFFz", {U'a', Utf8::Replacement, U'z'}},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(Utf8::Decode(c.bytes), c.codepoints) << c.bytes;
}

TEST(Utf8, EditsWholeCharacters) {
    // Four characters in eight bytes: two of one byte, one of two and one of four. RemoveLast must
    // therefore drop four bytes at once to leave valid text.
    std::string name = "Zo\xC3\xAB\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8::CodepointCount(name), 4u);
    EXPECT_EQ(Utf8::Last(name), char32_t(0x1F600));
    EXPECT_TRUE(Utf8::RemoveLast(name));
    EXPECT_EQ(name, "Zo\xC3\xAB");
    // Truncate counts characters and returns a new string; name keeps its three characters, as the
    // Append below shows.
    EXPECT_EQ(Utf8::Truncate(name, 2), "Zo");
    Utf8::Append(name, 0x4E2D);
    EXPECT_EQ(name, "Zo\xC3\xAB\xE4\xB8\xAD");
    std::string empty;
    // An empty string is a normal case: RemoveLast reports that nothing was removed, and Last
    // returns 0 instead of reading past the start.
    EXPECT_FALSE(Utf8::RemoveLast(empty));
    EXPECT_EQ(Utf8::Last(empty), char32_t(0));
}

} // namespace
} // namespace pombel
