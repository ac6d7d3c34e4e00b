#pragma once

#include <vector>

#include "engine/render/Shader.h"

namespace pombel {

// The engine's shaders, registered in the ShaderLibrary from the start.
//
// Every shader gets this header in front of its GLSL (version 3.30 core):
//   uniform mat4 uModel, uView, uProjection, uViewProjection, uInverseViewProjection;
//   uniform vec3 uCameraPosition; uniform vec2 uScreenSize; uniform float uTime;
//   uniform vec3 uLightDirection, uLightColor, uAmbientSky, uAmbientGround;
//   uniform vec4 uFogColor, uFogParams (start, end, density, mode 0 off/1 linear/2 exp/3 exp2);
//   uniform vec4 uSkyTop, uSkyHorizon;
//   vec3 PombelApplyFog(vec3 color, vec3 worldPosition);
//   float PombelFogFactor(vec3 worldPosition); // 1 = clear, 0 = all fog
//   vec3 PombelLighting(vec3 albedo, vec3 worldNormal);
// and the vertex stage reads
//   layout(location = 0) in vec3 aPosition; (1) vec3 aNormal; (2) vec4 aColor; (3) vec2 aUV;
//   (4..7) mat4 aModel, the instance's model matrix, which uModel names there;
//   vec3 PombelWorldNormal(vec3 normal); // normalised, right under any scale
// Meshes are uploaded with corners shared between triangles (MeshWeld.h): a
// triangle's normal is that of its last corner, so whatever a mesh shader
// works out from aNormal must reach the fragment stage `flat`.
// The overlay draws with uView = identity and uProjection = pixels with the
// origin bottom-left. Any other uniform is a material property or a global of
// the same name; a sampler X also gets X_TexelSize = (1/w, 1/h, w, h) when
// declared. Unset samplers read white.
namespace BuiltinShader {
inline constexpr const char* Lit = "Pombel/Lit";     // flat lit vertex colors x _Color, fog
inline constexpr const char* Unlit = "Pombel/Unlit"; // vertex color x _Color x _MainTex, fog, alpha
inline constexpr const char* Particle =
    "Pombel/Particle"; // camera-facing sprites, _Shape 0 disc/1 star/2 square
inline constexpr const char* BlobShadow = "Hidden/BlobShadow"; // soft quads, falloff per pixel
inline constexpr const char* BlobShadowDisc =
    "Hidden/BlobShadowDisc"; // disc meshes, falloff in the vertex alpha
inline constexpr const char* Sky = "Hidden/Sky";
inline constexpr const char* Blit = "Hidden/Blit"; // copies _MainTex
// One direction of a separable blur of _MainTex: the global vector
// "offsets" is the step, (2 / width, 0) or (0, 2 / height), in texture units.
inline constexpr const char* SeparableGlassBlur = "Hidden/SeparableGlassBlur";
// _MainTex blurred by depth (_CameraDepthTexture); "_DofParams" = (focus
// distance, pixels of blur per |d - focus| / d, largest radius in pixels),
// "_DofClip" = (near, far).
inline constexpr const char* DepthOfField = "Hidden/DepthOfField";
inline constexpr const char* UiDefault =
    "UI/Default"; // screen quads: vertex color x _Color x _MainTex
inline constexpr const char* Missing = "Hidden/Missing"; // magenta, for unknown shader names

// A vertex stage for full-target passes (blits, blurs): one triangle
// covering the target, passing `vUV` (0..1) to the fragment stage.
extern const char* const FullscreenVertex;
} // namespace BuiltinShader

std::vector<ShaderSource> BuiltinShaderSources();

// The header described above, for the given stage.
const char* ShaderHeader(bool vertexStage);

} // namespace pombel
