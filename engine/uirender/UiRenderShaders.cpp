#include "engine/uirender/UiRenderShaders.h"

#include <string>

#include "engine/render/ShaderLibrary.h"
#include "engine/ui/UiMaterial.h"

namespace pombel {

namespace {

const char* const Vertex = R"(
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const DefaultFragment = R"(
uniform sampler2D _MainTex;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = vColor * texture(_MainTex, vUV); }
)";

const char* const GreyscaleFragment = R"(
uniform sampler2D _MainTex;
uniform float _BlackAndWhiteStrength = 1.0;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(_MainTex, vUV);
    float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c.rgb, vec3(luminance), clamp(_BlackAndWhiteStrength, 0.0, 1.0)), c.a);
}
)";

// One-channel textures sample as (1, 1, 1, r), so the distance is in alpha.
const char* const SdfTextFragment = R"(
uniform sampler2D _MainTex;
uniform float _FaceEdge = 0.50196;
uniform float _OutlineWidth = 0.0;
uniform vec4 _OutlineColor = vec4(0.0, 0.0, 0.0, 1.0);
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    float d = texture(_MainTex, vUV).a;
    float w = max(fwidth(d), 1e-5);
    float e = _FaceEdge;
    float o = clamp(_OutlineWidth, 0.0, 1.0);
    float face = smoothstep(e - w, e + w, d);
    float outer = e * (1.0 - o);
    float alpha = smoothstep(outer - w, outer + w, d) * vColor.a;
    if (alpha <= 0.0) discard;
    vec3 rgb = o > 0.0 ? mix(_OutlineColor.rgb, vColor.rgb, face) : vColor.rgb;
    fragColor = vec4(rgb, alpha);
}
)";

RenderState ScreenState() {
    return {.blend = BlendMode::Alpha,
            .cull = CullMode::Off,
            .depthTest = false,
            .depthWrite = false,
            .queue = RenderQueue::Overlay};
}

} // namespace

void UiRenderShaders::Register() {
    static const bool registered = [] {
        struct Entry {
            std::string_view name;
            const char* fragment;
        };
        const Entry entries[] = {{UiShaders::Default, DefaultFragment},
                                 {UiShaders::Greyscale, GreyscaleFragment},
                                 {UiShaders::SdfText, SdfTextFragment}};
        for (const Entry& e : entries)
            ShaderLibrary::Register({std::string(e.name), Vertex, e.fragment, ScreenState()});
        return true;
    }();
    (void)registered;
}

} // namespace pombel
