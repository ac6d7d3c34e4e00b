/*
 * Turns quads in an element's local space into vertices and draw commands of one layer. The
 * matrix, clip and render state are set first and stay in force for the quads that follow. A
 * change of clip or state only raises a flag; the next quad then opens a new command, so runs of
 * equal state share one.
 */
#include "engine/ui/UiMeshWriter.h"

namespace pombel {

void UiMeshWriter::SetClip(bool value, const glm::vec4& rect) {
    // With clipping off before and after, a different rectangle changes nothing and must not split
    // the batch.
    if (value == clipped && (!value || rect == clipRect)) return;
    clipped = value;
    clipRect = rect;
    stateChanged = true;
}

void UiMeshWriter::SetState(const UiDrawState& value) {
    // Sprite and shader compare by their characters, font and material by pointer.
    if (value.texture == state.texture && value.sprite == state.sprite &&
        value.font == state.font && value.shader == state.shader &&
        value.material == state.material) {
        return;
    }
    state = value;
    stateChanged = true;
}

// Opening the command only when a quad arrives means state changes without quads leave no empty
// commands. The names are copied into strings here because the state holds only views of them.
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
                           glm::vec2 uvBottomRight, const glm::vec4& color) {
    // Must come before the resize below: a new command takes its first vertex from the current
    // vertex count.
    UiDrawCommand& command = Current();
    // Interface matrices are affine: a corner is origin + x * right + y * up.
    const glm::vec3 right(matrix[0]);
    const glm::vec3 up(matrix[1]);
    const glm::vec3 origin(matrix[3]);
    const glm::vec3 lowLeft = origin + right * min.x + up * min.y;
    const glm::vec3 across = right * (max.x - min.x);
    const glm::vec3 along = up * (max.y - min.y);
    const size_t first = layer->vertices.size();
    layer->vertices.resize(first + 4);
    UiVertex* v = &layer->vertices[first];
    // Corners run lower-left, lower-right, upper-right, upper-left. The lower ones take the larger
    // v, from uvBottomRight, as v grows downwards.
    v[0] = {lowLeft, {uvTopLeft.x, uvBottomRight.y}, color};
    v[1] = {lowLeft + across, {uvBottomRight.x, uvBottomRight.y}, color};
    v[2] = {lowLeft + across + along, {uvBottomRight.x, uvTopLeft.y}, color};
    v[3] = {lowLeft + along, {uvTopLeft.x, uvTopLeft.y}, color};
    if (flatten) {
        for (int i = 0; i < 4; ++i)
            v[i].position.z = 0.0f;
    }
    command.vertexCount += 4;
}

} // namespace pombel
