/*
 * Records the depth of field as commands: the inputs are set as globals, the camera's picture is
 * drawn through the material into a temporary, and the result is copied back. Nothing is drawn
 * here; the caller's list holds the steps in the order they must run. The material is created on
 * the first call and kept.
 */
#include "engine/render/DepthOfFieldPass.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/CameraView.h"
#include "engine/render/CommandList.h"
#include "engine/render/Material.h"

namespace pombel {

void DepthOfFieldPass::Record(CommandList& cmd, const DepthOfFieldSettings& settings,
                              const CameraView& camera, glm::ivec2 screenSize) {
    if (!material) material = Material::Create(BuiltinShader::DepthOfField, "Depth of field");
    const float height = static_cast<float>(screenSize.y);
    const RenderTargetId result = RenderTargetId::Temporary(ResultName);
    cmd.GetTemporaryRT(ResultName, screenSize.x, screenSize.y);
    cmd.SetGlobalTexture("_CameraDepthTexture", RenderTargetId::CameraDepth());
    // With the default settings at 1080 pixels high, the scale is about 2.02 and the cap 16.2
    // pixels.
    cmd.SetGlobalVector("_DofParams",
                        {settings.focusDistance, DepthOfField::BlurScale(settings, height),
                         settings.maxBlurRadius * height, 0.0f});
    cmd.SetGlobalVector("_DofClip", {camera.nearClip, camera.farClip, 0.0f, 0.0f});
    // Drawn beside the camera target, never into it: its depth is being read.
    cmd.Blit(RenderTargetId::CameraTarget(), result, material);
    cmd.Blit(result, RenderTargetId::CameraTarget());
}

} // namespace pombel
