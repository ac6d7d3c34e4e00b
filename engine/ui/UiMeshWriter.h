#pragma once

#include <array>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "engine/ui/UiDrawList.h"

namespace pombel {

// The render state a graphic asks for; consecutive quads with the same state
// share one draw command.
struct UiDrawState {
    UiTextureKind texture = UiTextureKind::White;
    std::string_view sprite;
    const Font* font = nullptr;
    std::string_view shader;
    const UiMaterial* material = nullptr;
};

// Appends quads given in an element's local space to one draw layer,
// transforming them to the layer's space and batching by state.
class UiMeshWriter {
public:
    explicit UiMeshWriter(UiDrawLayer& layer) : layer(&layer) {}

    void SetMatrix(const glm::mat4& localToTarget) { matrix = localToTarget; }
    const glm::mat4& Matrix() const { return matrix; }
    // Screen layers drop z: depth has no meaning over the window.
    void SetFlatten(bool value) { flatten = value; }
    void SetClip(bool clipped, const glm::vec4& rect);
    void SetState(const UiDrawState& state);

    // Corners in local space: lower-left and upper-right; uv of the
    // upper-left and lower-right corners (v grows downwards).
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
                 const glm::vec4& color);

private:
    UiDrawCommand& Current();

    UiDrawLayer* layer;
    glm::mat4 matrix{1.0f};
    UiDrawState state;
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
    bool stateChanged = true;
    bool flatten = false;
};

} // namespace pombel
