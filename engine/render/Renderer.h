#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/CommandList.h"
#include "engine/render/DepthOfFieldPass.h"
#include "engine/render/FrameScene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShaderGlobals.h"

namespace pombel {

class Frustum;
class Shader;

struct RendererStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int passes = 0;
    int instances = 0; // meshes placed by the opaque instanced draws
    int culled = 0;    // meshes and shadows skipped as outside the view
};

// Draws a frame: for each camera in ascending depth, clear (color, depth
// only or nothing), opaque meshes (one instanced draw for every run of the
// same mesh and material), the sky where they left the far plane, blob
// shadows, transparents back to front, with the pipeline's passes run at
// their events; then the screen-space overlay over everything. The device does the drawing; with
// the null device nothing touches GL but passes and command lists run and
// are recorded the same way.
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderDevice> device);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsValid() const { return device && device->IsValid(); }
    RenderDevice& Device() { return *device; }
    RenderPipeline& Pipeline() { return pipeline; }
    ShaderGlobals& Globals() { return globals; }
    CommandListPool& CommandLists() { return commandLists; }
    static Shader* FindShader(std::string_view name);

    // Cameras with a target texture draw first, then the screen's.
    void Render(const FrameScene& frame, glm::ivec2 screenSize);
    // Only the cameras with a target texture, outside the screen's frame
    // (icon snapshots); the others are skipped.
    void RenderOffscreen(const FrameScene& frame);
    // The last frame's picture (real device only).
    bool ReadScreenshot(PixelImage& image) { return device->ReadPixels(image); }
    const RendererStats& Stats() const { return stats; }
    void SetShadowQuality(ShadowQuality value) { shadowQuality = value; }
    ShadowQuality GetShadowQuality() const { return shadowQuality; }

private:
    class CameraFrame;
    void RenderCamera(const FrameScene& frame, const CameraView& camera, glm::ivec2 targetSize);
    void RenderTextureCameras(const FrameScene& frame);
    void DrawShadows(const FrameScene& frame, const Frustum& frustum, const DrawContext& context);
    void DrawTransparents(const FrameScene& frame, const CameraView& camera, const Frustum& frustum,
                          const DrawContext& context);
    void DrawOverlay(const FrameScene& frame, glm::ivec2 screenSize);
    void DrawOpaques(const FrameScene& frame, const Frustum& frustum, const DrawContext& context);
    void Draw(const DrawItem& item, const DrawContext& context);
    void Draw(const VertexBatch& batch, const DrawContext& context);

    std::unique_ptr<RenderDevice> device;
    RenderPipeline pipeline;
    ShaderGlobals globals;
    CommandListPool commandLists;
    RendererStats stats;
    std::vector<RenderPass*> passes;
    std::vector<const DrawItem*> sortedItems;
    std::vector<glm::mat4> instanceModels;
    VertexBatch shadowBatch;
    ShadowQuality shadowQuality = ShadowQuality::Low;
    DepthOfFieldPass depthOfField;
    bool warnedNoCamera = false;
};

} // namespace pombel
