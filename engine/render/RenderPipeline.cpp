/*
 * Owns the features that are asked for passes and gives pass events their names. Features stay in
 * the order they were added, which is also the order in which passes with the same event run.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace pombel {

const char* ToString(RenderPassEvent event) {
    switch (event) {
    case RenderPassEvent::BeforeRendering:
        return "BeforeRendering";
    case RenderPassEvent::BeforeRenderingOpaques:
        return "BeforeRenderingOpaques";
    case RenderPassEvent::AfterRenderingOpaques:
        return "AfterRenderingOpaques";
    case RenderPassEvent::BeforeRenderingTransparents:
        return "BeforeRenderingTransparents";
    case RenderPassEvent::AfterRenderingTransparents:
        return "AfterRenderingTransparents";
    case RenderPassEvent::BeforeRenderingPostProcessing:
        return "BeforeRenderingPostProcessing";
    case RenderPassEvent::AfterRenderingPostProcessing:
        return "AfterRenderingPostProcessing";
    case RenderPassEvent::AfterRendering:
        return "AfterRendering";
    }
    // For numbers between the named events, such as 301 cast to the enum.
    return "?";
}

RendererFeature& RenderPipeline::AddFeature(std::unique_ptr<RendererFeature> feature) {
    // Create runs before the feature is listed, so one that throws is never kept.
    feature->Create();
    features.push_back(std::move(feature));
    return *features.back();
}

bool RenderPipeline::RemoveFeature(const RendererFeature& feature) {
    // Matches by address, so an equal copy is not found.
    const auto it = std::find_if(features.begin(), features.end(),
                                 [&](const auto& f) { return f.get() == &feature; });
    if (it == features.end()) {
        Log::Warning("RenderPipeline: feature to remove is not in the pipeline");
        return false;
    }
    // This destroys the feature and the passes it owns, so it must not happen while a camera is
    // being rendered.
    features.erase(it);
    return true;
}

} // namespace pombel
