#pragma once

#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"

namespace pombel {

// The renderer of headless runs: the whole frame logic over the null device.
class NullRenderer : public Renderer {
public:
    NullRenderer() : Renderer(std::make_unique<NullRenderDevice>()) {}
    NullRenderDevice& Recorder() { return static_cast<NullRenderDevice&>(Device()); }
};

} // namespace pombel
