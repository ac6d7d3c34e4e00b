#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextContent.h"
#include "engine/ui/UiBehaviour.h"

namespace pombel {

class UiMeshWriter;

struct WorldTextDef {
    glm::vec2 size{2.0f, 0.5f}; // the text's rectangle in the object's local x-y plane
    glm::vec2 pivot{0.5f};      // the object's origin as a fraction of that rectangle
};

// A label in the 3D world (a score over a fighter) without a canvas: laid out
// in the object's local x-y plane, reading along +x with +y up, in the
// object's units (font size in world units per em). The quads go to the
// world layer of the draw list with world-space corners. Turn the object to
// face the camera (forward pointing away from it) to read it head-on.
class WorldText : public UiBehaviour, public TextContent {
public:
    explicit WorldText(const TextDef& text = {}, const WorldTextDef& def = {});

    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    const glm::vec2& Size() const { return def.size; }
    void SetSize(const glm::vec2& value) { def.size = value; }
    const glm::vec2& Pivot() const { return def.pivot; }
    void SetPivot(const glm::vec2& value) { def.pivot = value; }
    void SetMaterial(std::shared_ptr<UiMaterial> value) { material = std::move(value); }
    std::shared_ptr<UiMaterial> GetMaterial() const;

    void Emit(UiMeshWriter& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 color;
    WorldTextDef def;
    std::shared_ptr<UiMaterial> material;
};

} // namespace pombel
