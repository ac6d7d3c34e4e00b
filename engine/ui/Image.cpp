/*
 * Turns a sprite or flat color into at most one quad. Emit trims the rectangle and the texture
 * coordinates by the same fraction, so a partial fill cuts the picture off instead of squeezing
 * it. It then sets the draw state and adds the quad, in that order.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiMeshWriter.h"

namespace pombel {

Image::Image(const ImageDef& def)
    : Graphic(def.color, def.raycastTarget, def.material), sprite(def.sprite), fill(def.fill),
      fillOrigin(def.fillOrigin), fillAmount(std::clamp(def.fillAmount, 0.0f, 1.0f)) {}

void Image::SetFill(ImageFill value, ImageFillOrigin origin) {
    fill = value;
    fillOrigin = origin;
}

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Emit(UiMeshWriter& out, const UiRect& rect, float alpha) {
    glm::vec4 color = Color();
    color.a *= alpha;
    // A fully transparent image adds no quad and leaves the writer's state alone.
    if (color.a <= 0.0f) return;
    glm::vec2 lo = rect.min;
    glm::vec2 hi = rect.Max();
    // uv with v down: (0,0) is the picture's top-left.
    glm::vec2 uvTopLeft(0.0f, 0.0f);
    glm::vec2 uvBottomRight(1.0f, 1.0f);
    if (fill != ImageFill::None) {
        if (fillAmount <= 0.0f) return;
        const bool fromStart = fillOrigin == ImageFillOrigin::Start;
        if (fill == ImageFill::Horizontal) {
            // Filling 0.25 of a 200 wide rectangle from the end moves lo.x to 50 before the right
            // edge and shows u from 0.75 to 1.
            const float w = rect.size.x * fillAmount;
            if (fromStart) {
                hi.x = lo.x + w;
                uvBottomRight.x = fillAmount;
            } else {
                lo.x = hi.x - w;
                uvTopLeft.x = 1.0f - fillAmount;
            }
        } else {
            const float h = rect.size.y * fillAmount;
            if (fromStart) {
                hi.y = lo.y + h;
                // Positions run upward but v runs down, so keeping the bottom part moves the top
                // v. At 0.25 with height 100, the quad covers the lowest 25 units and v runs from
                // 0.75 to 1.
                uvTopLeft.y = 1.0f - fillAmount;
            } else {
                lo.y = hi.y - h;
                uvBottomRight.y = fillAmount;
            }
        }
    }
    UiDrawState state;
    state.texture = sprite.empty() ? UiTextureKind::White : UiTextureKind::Sprite;
    state.sprite = sprite;
    const auto& material = MaterialOverride();
    state.material = material.get();
    state.shader = material ? std::string_view(material->Shader()) : UiShaders::Default;
    out.SetState(state);
    out.AddQuad(lo, hi, uvTopLeft, uvBottomRight, color);
}

} // namespace pombel
