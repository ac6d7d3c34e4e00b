#pragma once

#include <string_view>

namespace pombel {

// The interface's shaders ("UI/Image", "UI/Greyscale", "UI/SdfText" and the
// frosted "UI/FrostedPanel" and "UI/FrostedBlur", which read the blurred
// "_GrabBlurTexture_" levels), registered in the ShaderLibrary. Their maths is described
// in UiDrawList.h; as drawn by UiRenderBridge they blend with straight alpha
// and draw both windings, without depth over the window and depth-tested
// without depth writes in the world.
namespace UiRenderShaders {

// The text shader's extra inputs besides the material's "_OutlineWidth" and
// "_OutlineColor": the atlas value on the glyph edge (0..1), set per font.
inline constexpr std::string_view FaceEdge = "_FaceEdge";

// Registers them once per process; later calls do nothing.
void Register();

} // namespace UiRenderShaders

} // namespace pombel
