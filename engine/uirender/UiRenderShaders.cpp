/*
 * Holds the GLSL of the interface's shaders and registers each under its UiShaders name. They
 * share one vertex stage, which multiplies the vertex color by _Color and passes the UV on; each
 * fragment stage then combines that color with _MainTex in its own way. The sources use names they
 * do not declare, such as aColor, uModel and uScreenSize, so whatever builds them has to supply
 * those.
 */
#include "engine/uirender/UiRenderShaders.h"

#include <string>

#include "engine/render/ShaderLibrary.h"
#include "engine/ui/UiMaterial.h"

namespace pombel {

namespace {

// A material's "_Color" tints (and fades) everything drawn with it.
const char* const Vertex = R"(
uniform vec4 _Color = vec4(1.0);
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor * _Color;
    vUV = aUV;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// With a white texture this gives the plain vertex color, so colored quads and sprites can share
// it.
const char* const DefaultFragment = R"(
uniform sampler2D _MainTex;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = vColor * texture(_MainTex, vUV); }
)";

// The weights add up to 1, so white stays white, while pure red becomes a grey of 0.299. The tint
// is applied before the grey is taken, so its hue is lost too; alpha is kept.
const char* const GreyscaleFragment = R"(
uniform sampler2D _MainTex;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(_MainTex, vUV);
    float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(vec3(luminance), c.a);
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

// The blurred levels are the camera's picture, so a screen pixel reads them
// at its own place.
const char* const FrostedPanelFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _GrabBlurTexture_3;
uniform float _Tint = 0.55;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec4 shape = texture(_MainTex, vUV);
    vec3 behind = texture(_GrabBlurTexture_3, gl_FragCoord.xy / uScreenSize).rgb;
    vec3 rgb = mix(behind, vColor.rgb * shape.rgb, clamp(_Tint, 0.0, 1.0));
    fragColor = vec4(rgb, vColor.a * shape.a);
}
)";

// 0 to 1/3 fades the lightest level in; then it gives way to the next ones.
const char* const FrostedBlurFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _GrabBlurTexture_1;
uniform sampler2D _GrabBlurTexture_2;
uniform sampler2D _GrabBlurTexture_3;
uniform float _FrostIntensity = 0.0;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    float t = clamp(_FrostIntensity, 0.0, 1.0) * 3.0;
    if (t <= 0.0) discard;
    vec2 uv = gl_FragCoord.xy / uScreenSize;
    vec3 rgb;
    if (t < 1.0) rgb = texture(_GrabBlurTexture_1, uv).rgb;
    else if (t < 2.0) rgb = mix(texture(_GrabBlurTexture_1, uv).rgb, texture(_GrabBlurTexture_2, uv).rgb, t - 1.0);
    else rgb = mix(texture(_GrabBlurTexture_2, uv).rgb, texture(_GrabBlurTexture_3, uv).rgb, t - 2.0);
    vec4 shape = vColor * texture(_MainTex, vUV);
    fragColor = vec4(rgb * shape.rgb, shape.a * min(t, 1.0));
}
)";

// Without depth, later draws cover earlier ones. UiRenderBridge gives world-layer materials
// another state.
RenderState ScreenState() {
    return {.blend = BlendMode::Alpha,
            .cull = CullMode::Off,
            .depthTest = false,
            .depthWrite = false,
            .queue = RenderQueue::Overlay};
}

} // namespace

// The static's initializer runs once per process, so each new bridge can call this without
// registering the shaders again.
void UiRenderShaders::Register() {
    static const bool registered = [] {
        struct Entry {
            std::string_view name;
            const char* fragment;
        };
        // The extra uniforms have defaults, so a command without an interface material still has
        // values to draw with: text gets no outline, and the frosted panel a tint of 0.55.
        // FrostedBlur starts at intensity 0, where it discards every pixel. At 0.5, t is 1.5, an
        // even mix of blur levels 1 and 2.
        const Entry entries[] = {{UiShaders::Default, DefaultFragment},
                                 {UiShaders::Greyscale, GreyscaleFragment},
                                 {UiShaders::SdfText, SdfTextFragment},
                                 {UiShaders::FrostedPanel, FrostedPanelFragment},
                                 {UiShaders::FrostedBlur, FrostedBlurFragment}};
        for (const Entry& e : entries)
            ShaderLibrary::Register({std::string(e.name), Vertex, e.fragment, ScreenState()});
        return true;
    }();
    (void)registered;
}

} // namespace pombel
