#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

class Font;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutStyle {
    float fontSize = 36.0f; // em size in layout units
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;        // break lines at spaces to fit the rectangle's width
    float lineSpacing = 1.0f; // multiple of the font's line height
};

// One glyph's quad in the rectangle's own space: origin at its bottom-left,
// y up. uvTopLeft/uvBottomRight are atlas coordinates (v grows downwards,
// row 0 at v = 0).
struct TextGlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvTopLeft{0.0f};
    glm::vec2 uvBottomRight{0.0f};
};

struct TextLayoutResult {
    std::vector<TextGlyphQuad> glyphs;
    glm::vec2 preferredSize{0.0f}; // unwrapped size of the text block
    int lineCount = 0;
    glm::vec2 caretBottom{0.0f}; // where a caret after the last character starts
    float caretHeight = 0.0f;
};

// Lays a UTF-8 string out in a rectangle: lines (explicit breaks, optional
// word wrap), kerning, horizontal and vertical alignment. Text that does not
// fit overflows the rectangle; there is no auto-sizing.
class TextLayout {
public:
    static TextLayoutResult Build(Font& font, std::string_view text, const TextLayoutStyle& style,
                                  glm::vec2 rectSize);
    // Just the preferred (unwrapped) size.
    static glm::vec2 Measure(Font& font, std::string_view text, const TextLayoutStyle& style);
};

} // namespace pombel
