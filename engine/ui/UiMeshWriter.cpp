#include "engine/ui/UiMeshWriter.h"

namespace pombel {

void UiMeshWriter::SetClip(bool value, const glm::vec4& rect) {
    if (value == clipped && (!value || rect == clipRect)) return;
    clipped = value;
    clipRect = rect;
    stateChanged = true;
}

void UiMeshWriter::SetState(const UiDrawState& value) {
    if (value.texture == state.texture && value.sprite == state.sprite &&
        value.font == state.font && value.shader == state.shader &&
        value.material == state.material) {
        return;
    }
    state = value;
    stateChanged = true;
}

UiDrawCommand& UiMeshWriter::Current() {
    if (stateChanged || layer->commands.empty()) {
        stateChanged = false;
        UiDrawCommand command;
        command.texture = state.texture;
        command.sprite = std::string(state.sprite);
        command.font = state.font;
        command.shader = std::string(state.shader);
        command.material = state.material;
        command.clipped = clipped;
        command.clipRect = clipRect;
        command.firstVertex = static_cast<uint32_t>(layer->vertices.size());
        layer->commands.push_back(std::move(command));
    }
    return layer->commands.back();
}

void UiMeshWriter::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
                           glm::vec2 uvBottomRight, const glm::vec4& colour) {
    UiDrawCommand& command = Current();
    auto at = [this](float x, float y) {
        glm::vec3 p(matrix * glm::vec4(x, y, 0.0f, 1.0f));
        if (flatten) p.z = 0.0f;
        return p;
    };
    layer->vertices.push_back({at(min.x, min.y), {uvTopLeft.x, uvBottomRight.y}, colour});
    layer->vertices.push_back({at(max.x, min.y), {uvBottomRight.x, uvBottomRight.y}, colour});
    layer->vertices.push_back({at(max.x, max.y), {uvBottomRight.x, uvTopLeft.y}, colour});
    layer->vertices.push_back({at(min.x, max.y), {uvTopLeft.x, uvTopLeft.y}, colour});
    command.vertexCount += 4;
}

} // namespace pombel
