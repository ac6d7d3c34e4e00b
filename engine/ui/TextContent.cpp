/*
 * Holds a string with its font and style, and caches both its measured size and its laid-out
 * glyphs. Setters clear validity flags, and the work is done when PreferredSize or Layout is next
 * called.
 */
#include "engine/ui/TextContent.h"

#include "engine/ui/Font.h"

namespace pombel {

TextContent::TextContent(const TextDef& def) : text(def.text), font(def.font) {
    style.fontSize = def.fontSize;
    style.alignH = def.alignH;
    style.alignV = def.alignV;
    style.wrap = def.wrap;
    style.lineSpacing = def.lineSpacing;
}

void TextContent::SetText(std::string value) {
    // Setting the same string again keeps both caches.
    if (value == text) return;
    text = std::move(value);
    Invalidate();
}

void TextContent::SetFont(std::shared_ptr<Font> value) {
    font = std::move(value);
    Invalidate();
}

void TextContent::SetFontSize(float value) {
    style.fontSize = value;
    Invalidate();
}

void TextContent::SetAlignment(TextAlignH h, TextAlignV v) {
    style.alignH = h;
    style.alignV = v;
    // Alignment moves glyphs without changing the block's size, so the preferred size stays valid.
    layoutValid = false;
}

void TextContent::SetWrap(bool value) {
    style.wrap = value;
    // The preferred size is that of the unwrapped text, so it survives this change.
    layoutValid = false;
}

void TextContent::SetLineSpacing(float value) {
    style.lineSpacing = value;
    Invalidate();
}

bool TextContent::HasGlyph(char32_t codepoint) const {
    return font && font->HasGlyph(codepoint);
}

glm::vec2 TextContent::PreferredSize() const {
    if (!preferredValid) {
        preferred = font ? TextLayout::Measure(*font, text, style) : glm::vec2(0.0f);
        preferredValid = true;
    }
    return preferred;
}

const TextLayoutResult& TextContent::Layout(glm::vec2 rectSize) const {
    // Growing the atlas moves every glyph's texture coordinates.
    const uint64_t atlasSize = font ? font->Atlas().SizeRevision() : 0;
    // One layout is kept, so asking for two sizes in turn rebuilds it each time.
    if (!layoutValid || rectSize != layoutRectSize || atlasSize != layoutAtlasSize) {
        layout = font ? TextLayout::Build(*font, text, style, rectSize) : TextLayoutResult{};
        layoutRectSize = rectSize;
        // Building bakes glyphs first and places them after, so the
        // coordinates match the atlas as it is now.
        layoutAtlasSize = font ? font->Atlas().SizeRevision() : 0;
        layoutValid = true;
        // A build also yields the preferred size, which saves a separate Measure.
        preferred = layout.preferredSize;
        preferredValid = true;
    }
    return layout;
}

} // namespace pombel
