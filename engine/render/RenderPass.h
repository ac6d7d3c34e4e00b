#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/RenderTarget.h"

namespace pombel {

struct FrameScene;

class CommandList;
class CommandListPool;
class RenderPass;
class ShaderGlobals;

// Points in a camera's frame where extra passes run, in frame order.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

const char* ToString(RenderPassEvent event);

// The camera being drawn, as passes see it.
struct RenderingData {
    const CameraView* camera = nullptr;
    const FrameScene* frame = nullptr; // what the frame draws, cameras and overlay
    glm::ivec2 screenSize{0};
    TextureDescriptor cameraTargetDescriptor;
};

// Lets a pass run the command lists it records.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual void ExecuteCommandList(CommandList& list) = 0;
    virtual CommandListPool& CommandLists() = 0;
};

// What a feature sees of the camera's renderer when it adds its passes.
class PassQueue {
public:
    virtual ~PassQueue() = default;
    virtual RenderTargetId CameraColorTarget() const = 0;
    // The pass must live until the frame ends (features own their passes).
    virtual void EnqueuePass(RenderPass& pass) = 0;
};

// A step plugged into a camera's frame at its event. Configure runs before
// the camera draws anything (and may move the pass to another event);
// Execute runs at the event; FrameCleanup after the camera.
class RenderPass {
public:
    virtual ~RenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;

    virtual void Configure(CommandList& /*cmd*/,
                           const TextureDescriptor& /*cameraTextureDescriptor*/) {}
    virtual void Execute(RenderContext& context, const RenderingData& renderingData) = 0;
    virtual void FrameCleanup(CommandList& /*cmd*/) {}
};

// Owns passes and adds them to every camera every frame.
class RendererFeature {
public:
    virtual ~RendererFeature() = default;
    // Called once when the feature joins the pipeline.
    virtual void Create() = 0;
    virtual void AddRenderPasses(PassQueue& renderer, const RenderingData& renderingData) = 0;
};

} // namespace pombel
