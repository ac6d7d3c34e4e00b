#pragma once

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Environment.h"
#include "engine/render/Mesh.h"
#include "engine/render/PixelImage.h"

namespace pombel {

class CommandList;
class Material;
class ShaderGlobals;
class Texture;

// Per-draw inputs shared by every shader (see BuiltinShaders.h).
struct DrawContext {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::ivec2 targetSize{0};
    const Environment* environment = nullptr;
    const ShaderGlobals* globals = nullptr;
    float time = 0.0f;
};

// The graphics backend under the renderer: the OpenGL one, or the null one
// that only records. The renderer decides what is drawn and in which order;
// the device draws it.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual bool IsValid() const = 0;
    // Starts a frame drawn at `screenSize` pixels into the camera target.
    virtual void BeginFrame(glm::ivec2 screenSize) = 0;
    // Binds where the camera draws: its target texture, else the camera target.
    virtual void BeginCamera(const CameraView& camera) = 0;
    virtual void Clear(bool color, bool depth, const glm::vec4& clearColor) = 0;
    // One draw of the mesh at every model matrix given (instanced).
    virtual void DrawMesh(const Mesh& mesh, std::span<const glm::mat4> models,
                          const Material& material, const DrawContext& context) = 0;
    virtual void DrawVertices(const std::vector<Vertex>& triangles, const Material& material,
                              const DrawContext& context, const Texture* mainTexture,
                              const glm::vec4* clip) = 0;
    // One triangle over the whole target (sky, effects).
    virtual void DrawFullscreen(const Material& material, const DrawContext& context) = 0;
    // Runs a pass's commands; they may write globals.
    virtual void Execute(const CommandList& list, ShaderGlobals& globals,
                         const DrawContext& context) = 0;
    // Temporary targets are reclaimed when the camera ends.
    virtual void EndCamera() = 0;
    // Shows the camera target on the screen.
    virtual void EndFrame() = 0;
    // The picture on screen, after EndFrame.
    virtual bool ReadPixels(PixelImage& image) = 0;
    // What a camera drew into a render-target texture, alpha kept (tests,
    // saving icons). False when the device has no pixels (the null one).
    virtual bool ReadTexture(const Texture& texture, PixelImage& image) = 0;
    // A texture a global points at (a pass's result), as a picture, top row
    // first. False when the device has no pixels.
    virtual bool ReadDeviceTexture(uint64_t /*handle*/, glm::ivec2 /*size*/,
                                   PixelImage& /*image*/) {
        return false;
    }
    // Waits until the frame is drawn (benchmarks measure whole frames).
    virtual void Finish() {}
    // Temporary targets created since the device was made: a pass that asks
    // for the same ones every frame stops adding after its first.
    virtual size_t TemporaryTargetsMade() const = 0;
};

} // namespace pombel
