/*
 * Turns a string into positioned glyph quads in two stages. BreakLines decodes the text, places
 * glyphs at x positions measured from the start of their line and records each line as an index
 * range; Build then aligns those lines in the rectangle and adds atlas coordinates. Font metrics
 * are in baked pixels and a factor from UnitsPerPixel scales them to layout units. y points up, so
 * each further line is placed by subtracting from the baseline. Measure runs the first stage
 * without wrapping and returns just the block's size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace pombel {

namespace {

constexpr char32_t LineBreak = U'\n';
constexpr char32_t CarriageReturn = U'\r';

// These characters share three rules: they are measured with the space glyph, allow a wrap after
// them and get no quad. That includes the no-break space 0x00A0, so a line can wrap there too.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0;
}

struct PlacedGlyph {
    // Borrowed from the font and read again in Build, so the font must keep it valid while more
    // glyphs are fetched.
    const FontGlyph* glyph = nullptr;
    char32_t codepoint = 0;
    float x = 0.0f; // pen position within the line, layout units
};

struct Line {
    size_t first = 0; // range in the placed glyphs
    size_t last = 0;  // one past the end
    float width = 0.0f;
};

struct Lines {
    std::vector<PlacedGlyph> glyphs;
    std::vector<Line> lines;
    float endPen = 0.0f; // pen after the last glyph of the last line
};

// Width of a line without its trailing spaces, which alignment ignores.
float VisibleWidth(const Lines& out, const Line& line, float unitsPerPixel) {
    for (size_t i = line.last; i > line.first; --i) {
        const PlacedGlyph& g = out.glyphs[i - 1];
        if (!IsSpace(g.codepoint)) return g.x + g.glyph->advance * unitsPerPixel;
    }
    // An empty line, or one holding nothing but spaces, is zero wide.
    return 0.0f;
}

// Places glyphs left to right and closes a line at each line break or, when wrapWidth is above 0,
// at the glyph that would cross it. With 10-unit advances, no kerning and wrapWidth 50, the second
// b of "aaa bbb" would end at 60: the line closes after the space with width 30, the first b moves
// from 40 to 0 and the pen from 50 to 10.
Lines BreakLines(Font& font, std::string_view text, float unitsPerPixel, float wrapWidth) {
    Lines out;
    const std::vector<char32_t> codepoints = Utf8::Decode(text);
    out.glyphs.reserve(codepoints.size());
    Line line;
    float pen = 0.0f;
    const FontGlyph* previous = nullptr;
    size_t lastSpace = SIZE_MAX; // index in glyphs of the last space on this line

    auto finishLine = [&](size_t end) {
        line.last = end;
        line.width = VisibleWidth(out, line, unitsPerPixel);
        out.lines.push_back(line);
        line = Line{};
        line.first = end;
    };

    for (char32_t c : codepoints) {
        if (c == CarriageReturn) continue;
        if (c == LineBreak) {
            finishLine(out.glyphs.size());
            pen = 0.0f;
            previous = nullptr;
            lastSpace = SIZE_MAX;
            continue;
        }
        const FontGlyph* glyph = font.GetGlyph(IsSpace(c) ? U' ' : c);
        if (!glyph) continue;
        if (previous) pen += font.Kerning(*previous, *glyph) * unitsPerPixel;
        const float advance = glyph->advance * unitsPerPixel;
        // Spaces never start a wrap, so they may hang past the edge. The size check keeps at least
        // one glyph on the line; without it a glyph wider than wrapWidth would leave an empty line
        // before it.
        if (wrapWidth > 0.0f && !IsSpace(c) && pen + advance > wrapWidth &&
            out.glyphs.size() > line.first) {
            // Break after the last space, or before this glyph for one long word.
            const size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : out.glyphs.size();
            finishLine(breakAt);
            // With nothing to carry over, the shift is the whole pen, kerning included, so this
            // glyph starts the new line at 0.
            const float shift = breakAt < out.glyphs.size() ? out.glyphs[breakAt].x : pen;
            for (size_t i = breakAt; i < out.glyphs.size(); ++i)
                out.glyphs[i].x -= shift;
            pen -= shift;
            lastSpace = SIZE_MAX;
            // Kerning must not reach across the break; a carried-over word keeps its previous
            // glyph because both are now on the new line.
            if (breakAt == out.glyphs.size()) previous = nullptr;
        }
        if (IsSpace(c)) lastSpace = out.glyphs.size();
        out.glyphs.push_back({glyph, c, pen});
        pen += advance;
        previous = glyph;
    }
    // Runs even when no glyph was placed, so there is at least one line and BlockSize can subtract
    // 1 from the count. Text ending in a line break gets an empty last line.
    finishLine(out.glyphs.size());
    out.endPen = pen;
    return out;
}

float UnitsPerPixel(const Font& font, const TextLayoutStyle& style) {
    // A fontSize of 36 with an em baked at 48 pixels gives 0.75 units per pixel.
    return style.fontSize / font.BakeEmSize();
}

glm::vec2 BlockSize(const Font& font, const Lines& lines, float k, const TextLayoutStyle& style) {
    float width = 0.0f;
    for (const Line& line : lines.lines)
        width = std::max(width, line.width);
    const float lineHeight = font.LineHeight() * k * style.lineSpacing;
    // Line spacing stretches only the steps between lines. With ascent 40, descent -10, line
    // height 60, k 0.5, spacing 1 and three lines, the height is 25 + 2 * 30 = 85.
    const float height = (font.Ascent() - font.Descent()) * k +
                         static_cast<float>(lines.lines.size() - 1) * lineHeight;
    return {width, height};
}

} // namespace

glm::vec2 TextLayout::Measure(Font& font, std::string_view text, const TextLayoutStyle& style) {
    if (!font.IsValid() || text.empty() || style.fontSize <= 0.0f) return glm::vec2(0.0f);
    const float k = UnitsPerPixel(font, style);
    return BlockSize(font, BreakLines(font, text, k, 0.0f), k, style);
}

TextLayoutResult TextLayout::Build(Font& font, std::string_view text, const TextLayoutStyle& style,
                                   glm::vec2 rectSize) {
    TextLayoutResult result;
    // Empty text passes on purpose: it still yields one line and a caret, though its preferred
    // size is zero.
    if (!font.IsValid() || style.fontSize <= 0.0f) return result;
    const float k = UnitsPerPixel(font, style);
    const float ascent = font.Ascent() * k;
    const float descent = font.Descent() * k;
    const float lineHeight = font.LineHeight() * k * style.lineSpacing;
    result.caretHeight = ascent - descent;

    // The preferred size comes from this unwrapped pass, so it does not depend on the rectangle;
    // the same lines are reused when wrapping is off.
    const Lines unwrapped = BreakLines(font, text, k, 0.0f);
    result.preferredSize = text.empty() ? glm::vec2(0.0f) : BlockSize(font, unwrapped, k, style);
    const bool wrap = style.wrap && rectSize.x > 0.0f;
    const Lines lines = wrap ? BreakLines(font, text, k, rectSize.x) : unwrapped;
    result.lineCount = static_cast<int>(lines.lines.size());

    const float blockHeight = BlockSize(font, lines, k, style).y;
    // Top edge of the block, measured up from the rectangle's bottom. For a rectangle 100 high and
    // a block of 40 it is 100 for Top, 70 for Middle and 40 for Bottom.
    float blockTop = rectSize.y;
    if (style.alignV == TextAlignV::Middle) blockTop = (rectSize.y + blockHeight) * 0.5f;
    if (style.alignV == TextAlignV::Bottom) blockTop = blockHeight;

    const FontAtlas& atlas = font.Atlas();
    const glm::vec2 atlasSize(static_cast<float>(atlas.Width()),
                              static_cast<float>(atlas.Height()));
    result.glyphs.reserve(lines.glyphs.size());
    float baseline = blockTop - ascent;
    float lineStart = 0.0f;
    for (const Line& line : lines.lines) {
        lineStart = 0.0f;
        if (style.alignH == TextAlignH::Center) lineStart = (rectSize.x - line.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) lineStart = rectSize.x - line.width;
        for (size_t i = line.first; i < line.last; ++i) {
            const PlacedGlyph& placed = lines.glyphs[i];
            const FontGlyph& g = *placed.glyph;
            if (!g.inAtlas || IsSpace(placed.codepoint)) continue;
            TextGlyphQuad quad;
            quad.min = {lineStart + placed.x + g.bearing.x * k, baseline + g.bearing.y * k};
            quad.max = quad.min + glm::vec2(g.size) * k;
            quad.uvTopLeft = glm::vec2(g.atlasPlace) / atlasSize;
            quad.uvBottomRight = glm::vec2(g.atlasPlace + g.size) / atlasSize;
            result.glyphs.push_back(quad);
        }
        baseline -= lineHeight;
    }
    baseline += lineHeight; // back to the last line
    // lineStart still belongs to the last line. endPen counts trailing spaces, which the line's
    // width leaves out, so the caret moves on after a typed space.
    result.caretBottom = {lineStart + lines.endPen, baseline + descent};
    return result;
}

} // namespace pombel
