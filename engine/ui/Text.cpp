/*
 * Draws a label as textured quads from the cached glyph layout, followed by a blinking caret bar.
 * Emit gets the layout for the rectangle's size from TextContent, sets a font atlas state for the
 * glyphs, then switches to a plain state for the caret.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMeshWriter.h"

namespace pombel {

namespace {
constexpr double CaretBlinkPeriod = 1.0; // seconds of real time: half on, half off
constexpr float CaretWidthEm = 0.08f;
} // namespace

Text::Text(const TextDef& def)
    : Graphic(def.color, def.raycastTarget, def.material), TextContent(def) {}

std::shared_ptr<UiMaterial> Text::GetMaterial() const {
    if (MaterialOverride()) return MaterialOverride();
    return GetFont() ? GetFont()->Material() : nullptr;
}

void Text::Emit(UiMeshWriter& out, const UiRect& rect, float alpha) {
    const auto& font = GetFont();
    if (!font || !font->IsValid()) return;
    glm::vec4 color = Color();
    color.a *= alpha;
    // Full transparency skips the caret as well as the glyphs.
    if (color.a <= 0.0f) return;
    const TextLayoutResult& layout = Layout(rect.size);

    const std::shared_ptr<UiMaterial> material = GetMaterial();
    UiDrawState state;
    state.texture = UiTextureKind::FontAtlas;
    state.font = font.get();
    state.material = material.get();
    state.shader = material ? std::string_view(material->Shader()) : UiShaders::SdfText;
    out.SetState(state);
    // Glyph boxes are relative to the rectangle's min corner.
    for (const TextGlyphQuad& g : layout.glyphs)
        out.AddQuad(rect.min + g.min, rect.min + g.max, g.uvTopLeft, g.uvBottomRight, color);

    // At 3.3 seconds the remainder 0.3 shows the caret, and at 3.7 it is hidden.
    if (caretVisible &&
        std::fmod(GetTime().unscaledTime, CaretBlinkPeriod) < CaretBlinkPeriod * 0.5) {
        UiDrawState plain;
        plain.shader = UiShaders::Default;
        out.SetState(plain);
        const glm::vec2 bottom = rect.min + layout.caretBottom;
        // A font size of 36 gives a bar 2.88 wide.
        const glm::vec2 size(FontSize() * CaretWidthEm, layout.caretHeight);
        out.AddQuad(bottom, bottom + size, glm::vec2(0.0f), glm::vec2(1.0f), color);
    }
}

} // namespace pombel
