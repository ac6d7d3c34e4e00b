/*
 * Draws a text label through the interface's mesh writer. Enabling registers the label with the
 * world's UiSystem and disabling unregisters it. Emit lays the text out in the label's size, then
 * sets draw state and matrix before it adds the glyph quads.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiSystem.h"

namespace pombel {

WorldText::WorldText(const TextDef& text, const WorldTextDef& def)
    : TextContent(text), color(text.color), def(def), material(text.material) {}

std::shared_ptr<UiMaterial> WorldText::GetMaterial() const {
    if (material) return material;
    return GetFont() ? GetFont()->Material() : nullptr;
}

void WorldText::Emit(UiMeshWriter& out) {
    const auto& font = GetFont();
    // A fully transparent label costs neither layout nor quads.
    if (!font || !font->IsValid() || color.a <= 0.0f) return;
    const TextLayoutResult& layout = Layout(def.size);
    const std::shared_ptr<UiMaterial> shared = GetMaterial();
    UiDrawState state;
    state.texture = UiTextureKind::FontAtlas;
    state.font = font.get();
    state.material = shared.get();
    state.shader = shared ? std::string_view(shared->Shader()) : UiShaders::SdfText;
    out.SetState(state);
    out.SetMatrix(GetTransform().LocalToWorld());
    // Puts the pivot at the object's origin: size (2, 0.5) with pivot (0.5, 0.5) starts the
    // rectangle at (-1, -0.25).
    const glm::vec2 origin = -def.pivot * def.size;
    for (const TextGlyphQuad& g : layout.glyphs)
        out.AddQuad(origin + g.min, origin + g.max, g.uvTopLeft, g.uvBottomRight, color);
}

void WorldText::OnEnable() {
    UiSystem::Of(GetWorld()).Register(*this);
}

void WorldText::OnDisable() {
    // Unlike OnEnable, this accepts a world that has no UiSystem.
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Unregister(*this);
}

} // namespace pombel
