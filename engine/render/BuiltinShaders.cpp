#include "engine/render/BuiltinShaders.h"

namespace pombel {

namespace {

// The version line must come first, so the text starts right after the opening parenthesis. A fog
// factor of 1 leaves the color alone and 0 replaces it with fog. In uFogParams x and y are the
// linear start and end, z the density and w the mode: mode 1 from 10 to 30 gives 0.5 at distance
// 20, and the max avoids a division by zero when both are equal. uLightDirection points away from
// the light, hence the minus sign. Ambient goes from ground to sky color as the normal turns from
// down to up.
const char* const CommonHeader = R"(#version 330 core
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uViewProjection;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uScreenSize;
uniform float uTime;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec4 uFogParams;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;

float PombelFogFactor(vec3 worldPosition) {
    float d = distance(worldPosition, uCameraPosition);
    int mode = int(uFogParams.w + 0.5);
    if (mode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (mode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
    if (mode == 3) { float k = uFogParams.z * d; return clamp(exp(-k * k), 0.0, 1.0); }
    return 1.0;
}
vec3 PombelApplyFog(vec3 color, vec3 worldPosition) {
    return mix(uFogColor.rgb, color, PombelFogFactor(worldPosition));
}
vec3 PombelLighting(vec3 albedo, vec3 worldNormal) {
    vec3 n = normalize(worldNormal);
    float direct = max(dot(n, -normalize(uLightDirection)), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    return albedo * (ambient + uLightColor * direct);
}
)";

// The model matrix is a per-instance attribute, so one draw can place a mesh
// many times; a plain draw sets it as a constant. Shaders keep writing uModel.
const char* const VertexInputs = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;
#define uModel aModel
vec3 PombelWorldNormal(vec3 normal) {
    // The cofactor matrix is the inverse transpose up to the determinant,
    // whose sign is all that matters once the normal is normalised.
    mat3 m = mat3(uModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return normalize(cofactor * normal) * sign(dot(m[0], cofactor[0]));
}
)";

// Meshes are flat-shaded with one color a triangle, so lighting a corner
// lights the whole triangle exactly (a flat output needs no interpolation);
// only the fog factor varies across it. The fragment stage is one mix: most of
// the picture is drawn with this shader, and software GL pays per pixel.
const char* const LitVertex = R"(
uniform vec4 _Color = vec4(1.0);
flat out vec4 vColor;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 albedo = aColor * _Color;
    vColor = vec4(PombelLighting(albedo.rgb, PombelWorldNormal(aNormal)), albedo.a);
    vFog = PombelFogFactor(world.xyz);
    gl_Position = uViewProjection * world;
}
)";

// `vColor` is flat in both stages and the two declarations must agree. Alpha is left out of the
// fog.
const char* const LitFragment = R"(
flat in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uFogColor.rgb, vColor.rgb, vFog), vColor.a); }
)";

// Passes the world position on, so fog is worked out per pixel rather than per corner as in the
// lit shader.
const char* const UnlitVertex = R"(
uniform vec4 _Color = vec4(1.0);
out vec3 vWorldPosition;
out vec4 vColor;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vColor = aColor * _Color;
    vUV = aUV;
    gl_Position = uViewProjection * world;
}
)";

const char* const UnlitFragment = R"(
uniform sampler2D _MainTex;
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(_MainTex, vUV);
    fragColor = vec4(PombelApplyFog(c.rgb, vWorldPosition), c.a);
}
)";

// Particles arrive as quads: aPosition is the centre, aNormal.xy the corner
// (-1..1) and aNormal.z the size; the quad is turned to face the camera.
const char* const ParticleVertex = R"(
uniform vec4 _Color = vec4(1.0);
out vec3 vWorldPosition;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    world += (right * aNormal.x + up * aNormal.y) * aNormal.z * 0.5;
    vWorldPosition = world;
    vColor = aColor * _Color;
    vCorner = aNormal.xy;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// `_Shape` is rounded to a whole number: 1 is a star, 2 the full square, anything else a soft
// disc. The star's edge swings between radius 0.55 and 1.0; the absolute cosine of 2.5 times the
// angle peaks every 72 degrees, giving five points, and the offset puts one straight up, where the
// cosine is 1.
const char* const ParticleFragment = R"(
uniform float _Shape = 0.0;
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float alpha;
    int shape = int(_Shape + 0.5);
    if (shape == 1) {
        float a = atan(vCorner.y, vCorner.x);
        float r = length(vCorner);
        float edge = 0.55 + 0.45 * pow(abs(cos(2.5 * a - 1.5708 * 2.5)), 3.0);
        alpha = 1.0 - smoothstep(edge - 0.08, edge, r);
    } else if (shape == 2) {
        alpha = 1.0;
    } else {
        float r = length(vCorner);
        alpha = 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (alpha <= 0.001) discard;
    fragColor = vec4(PombelApplyFog(vColor.rgb, vWorldPosition), vColor.a * alpha);
}
)";

// Shared by both shadow shaders. Their fragment stages multiply alpha by the fog factor instead of
// mixing in the fog color, so a distant shadow fades out rather than turning into a fog-colored
// patch.
const char* const ShadowVertex = R"(
out vec4 vColor;
out vec2 vUV;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vColor = aColor;
    vUV = aUV;
    vFog = PombelFogFactor(world.xyz);
    gl_Position = uViewProjection * world;
}
)";

// The soft quad: the disc's falloff worked out per pixel.
const char* const ShadowFragment = R"(
in vec4 vColor;
in vec2 vUV;
in float vFog;
out vec4 fragColor;
void main() {
    float r = length(vUV);
    float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r)) * vFog;
    if (alpha <= 0.001) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// The disc mesh carries its falloff in the vertex alpha.
const char* const ShadowDiscFragment = R"(
in vec4 vColor;
in vec2 vUV;
in float vFog;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * vFog); }
)";

// The sky is drawn after the opaque meshes on the far plane, so only the
// pixels they left uncovered pay for it. The view direction is linear
// across the screen, so it is worked out at the corners.
const char* const SkyVertex = R"(
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec4 ndc = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * ndc;
    vDirection = farPoint.xyz / farPoint.w - uCameraPosition;
    gl_Position = ndc;
}
)";

// Directions below the horizon clamp to 0 and get the plain horizon color. The exponent below 1
// brings in the top color early: a height of 0.25 already mixes in about 0.47 of it. The direction
// is normalized here because interpolation does not keep its length.
const char* const SkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    float up = clamp(normalize(vDirection).y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon.rgb, uSkyTop.rgb, pow(up, 0.55));
    fragColor = vec4(sky, 1.0);
}
)";

// Paired with FullscreenVertex, which supplies `vUV`; copies the texture with no tint or fog.
const char* const BlitFragment = R"(
uniform sampler2D _MainTex;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
)";

// Nine binomial taps one texel apart (1 8 28 56 70 56 28 8 1) read as five:
// each pair of neighbours is one bilinear fetch between them. A flat picture
// stays flat (the weights add up to one) and clamped edges do not darken.
const char* const SeparableGlassBlurFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 offsets;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec2 step = offsets.xy * 0.5;
    vec4 sum = texture(_MainTex, vUV) * (70.0 / 256.0);
    vec2 near = step * (4.0 / 3.0), far = step * (28.0 / 9.0);
    sum += (texture(_MainTex, vUV + near) + texture(_MainTex, vUV - near)) * (84.0 / 256.0);
    sum += (texture(_MainTex, vUV + far) + texture(_MainTex, vUV - far)) * (9.0 / 256.0);
    fragColor = sum;
}
)";

// A gather over a golden-angle spiral within the pixel's circle of
// confusion. A neighbour counts by how far its own circle reaches back, so
// a sharp thing in front does not smear over the blurred ground behind it.
const char* const DepthOfFieldFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _DofParams;
uniform vec4 _DofClip;
in vec2 vUV;
out vec4 fragColor;
const int Taps = 24;
float Distance(vec2 uv) {
    float z = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    float n = _DofClip.x, f = _DofClip.y;
    return 2.0 * n * f / (f + n - z * (f - n));
}
float Radius(float d) {
    return min(abs(d - _DofParams.x) / max(d, 1e-4) * _DofParams.y, _DofParams.z);
}
void main() {
    float radius = Radius(Distance(vUV));
    vec3 sum = texture(_MainTex, vUV).rgb;
    float weight = 1.0;
    if (radius > 0.5) {
        for (int i = 0; i < Taps; ++i) {
            float a = float(i) * 2.39996;
            vec2 offset = vec2(cos(a), sin(a)) * sqrt((float(i) + 0.5) / float(Taps)) * radius;
            vec2 uv = vUV + offset * _MainTex_TexelSize.xy;
            float w = clamp(Radius(Distance(uv)) - length(offset) + 1.0, 0.0, 1.0);
            sum += texture(_MainTex, uv).rgb * w;
            weight += w;
        }
    }
    fragColor = vec4(sum / weight, 1.0);
}
)";

// Leaves out fog and lighting, so UI colors depend only on vertex color, tint and texture.
const char* const UiVertex = R"(
uniform vec4 _Color = vec4(1.0);
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor * _Color;
    vUV = aUV;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const UiFragment = R"(
uniform sampler2D _MainTex;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = vColor * texture(_MainTex, vUV); }
)";

// Reads nothing but the position and the matrices, so it needs no texture or material values.
const char* const MissingVertex = R"(
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const MissingFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Tests depth so that nearer opaque surfaces hide it, but does not write depth, so one transparent
// surface cannot block another drawn later.
RenderState Transparent(CullMode cull = CullMode::Off) {
    return {.blend = BlendMode::Alpha,
            .cull = cull,
            .depthTest = true,
            .depthWrite = false,
            .queue = RenderQueue::Transparent};
}

// Ignores the depth buffer both ways, so a full-screen draw covers the target whatever depth it
// holds.
RenderState FullTarget(BlendMode blend = BlendMode::Opaque) {
    return {.blend = blend,
            .cull = CullMode::Off,
            .depthTest = false,
            .depthWrite = false,
            .queue = RenderQueue::Background};
}

} // namespace

// Needs no vertex buffer: ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which land at
// (-1,-1), (3,-1) and (-1,3). This single triangle covers the whole screen, and `vUV` runs from 0
// to 1 over the visible part.
const char* const BuiltinShader::FullscreenVertex = R"(
out vec2 vUV;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* ShaderHeader(bool vertexStage) {
    // VertexInputs must follow CommonHeader: its `#define uModel aModel` would otherwise rewrite
    // the uniform's own declaration. The joined string is static, so the returned pointer stays
    // valid after the call.
    static const std::string vertex = std::string(CommonHeader) + VertexInputs;
    return vertexStage ? vertex.c_str() : CommonHeader;
}

std::vector<ShaderSource> BuiltinShaderSources() {
    using namespace BuiltinShader;
    return {
        {Lit, LitVertex, LitFragment, {}},
        {Unlit, UnlitVertex, UnlitFragment, Transparent()},
        {Particle, ParticleVertex, ParticleFragment, Transparent()},
        {BlobShadow, ShadowVertex, ShadowFragment, Transparent()},
        {BlobShadowDisc, ShadowVertex, ShadowDiscFragment, Transparent()},
        {Sky,
         SkyVertex,
         SkyFragment,
         {.blend = BlendMode::Opaque,
          .cull = CullMode::Off,
          .depthTest = true,
          .depthWrite = false,
          .queue = RenderQueue::Background}},
        {Blit, FullscreenVertex, BlitFragment, FullTarget()},
        {SeparableGlassBlur, FullscreenVertex, SeparableGlassBlurFragment, FullTarget()},
        {DepthOfField, FullscreenVertex, DepthOfFieldFragment, FullTarget()},
        {UiDefault,
         UiVertex,
         UiFragment,
         {.blend = BlendMode::Alpha,
          .cull = CullMode::Off,
          .depthTest = false,
          .depthWrite = false,
          .queue = RenderQueue::Overlay}},
        {Missing, MissingVertex, MissingFragment, {}},
    };
}

} // namespace pombel
