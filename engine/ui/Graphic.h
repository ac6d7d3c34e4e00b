#pragma once

#include <memory>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiRect.h"

namespace pombel {

class RectTransform;
class UiMeshWriter;

// Something drawn in a canvas rectangle (an image or a text). It is also
// what pointers hit: a graphic with raycastTarget set catches the pointer
// for its object, and events bubble up from there.
class Graphic : public UiBehaviour {
public:
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::Graphic; }

    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    // Null draws with the graphic's default look.
    const std::shared_ptr<UiMaterial>& MaterialOverride() const { return material; }
    void SetMaterial(std::shared_ptr<UiMaterial> value) { material = std::move(value); }

    RectTransform* Rect() const;

    // Adds this graphic's quads for `rect` (in the element's own space); the
    // writer already holds the element's matrix. `alpha` is what the groups
    // above contribute.
    virtual void Emit(UiMeshWriter& out, const UiRect& rect, float alpha) = 0;

protected:
    Graphic(const glm::vec4& color, bool raycastTarget, std::shared_ptr<UiMaterial> material)
        : color(color), raycastTarget(raycastTarget), material(std::move(material)) {}

private:
    glm::vec4 color;
    bool raycastTarget;
    std::shared_ptr<UiMaterial> material;
};

} // namespace pombel
