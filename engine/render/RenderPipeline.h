#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderPass.h"

namespace pombel {

// The renderer's list of features, asked for passes for every camera.
class RenderPipeline {
public:
    // Calls the feature's Create and keeps it.
    RendererFeature& AddFeature(std::unique_ptr<RendererFeature> feature);
    template <typename T, typename... Args> T& AddFeature(Args&&... args) {
        return static_cast<T&>(AddFeature(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    bool RemoveFeature(const RendererFeature& feature);
    const std::vector<std::unique_ptr<RendererFeature>>& Features() const { return features; }

private:
    std::vector<std::unique_ptr<RendererFeature>> features;
};

} // namespace pombel
