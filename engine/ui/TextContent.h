#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMaterial.h"

namespace pombel {

class Font;

struct TextDef {
    std::string text{};
    std::shared_ptr<Font> font{};
    float fontSize = 36.0f; // em size in canvas units (world units for world text)
    glm::vec4 color{1.0f};
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;
    bool raycastTarget = true;
    // Null: the font's shared material (the usual case; "_OutlineWidth" on it
    // changes every text drawn with the font).
    std::shared_ptr<UiMaterial> material{};
};

// The string, font and layout settings shared by canvas text and world text,
// with the laid-out glyphs cached until something changes.
class TextContent {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const std::shared_ptr<Font>& GetFont() const { return font; }
    void SetFont(std::shared_ptr<Font> value);
    float FontSize() const { return style.fontSize; }
    void SetFontSize(float value);
    TextAlignH AlignH() const { return style.alignH; }
    TextAlignV AlignV() const { return style.alignV; }
    void SetAlignment(TextAlignH h, TextAlignV v);
    bool Wrap() const { return style.wrap; }
    void SetWrap(bool value);
    float LineSpacing() const { return style.lineSpacing; }
    void SetLineSpacing(float value);

    // Whether this text's font has a glyph for the code point (no fallbacks).
    bool HasGlyph(char32_t codepoint) const;
    // Size of the unwrapped text block in layout units; zero for no text or
    // no usable font.
    glm::vec2 PreferredSize() const;
    const TextLayoutResult& Layout(glm::vec2 rectSize) const;

protected:
    explicit TextContent(const TextDef& def);
    ~TextContent() = default;
    TextContent(const TextContent&) = delete;
    TextContent& operator=(const TextContent&) = delete;

private:
    void Invalidate() { layoutValid = preferredValid = false; }

    std::string text{};
    std::shared_ptr<Font> font{};
    TextLayoutStyle style;
    mutable TextLayoutResult layout;
    mutable glm::vec2 layoutRectSize{-1.0f};
    mutable uint64_t layoutAtlasSize = 0;
    mutable bool layoutValid = false;
    mutable glm::vec2 preferred{0.0f};
    mutable bool preferredValid = false;
};

} // namespace pombel
