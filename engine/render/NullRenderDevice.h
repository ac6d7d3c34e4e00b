#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/CommandList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TemporaryTargetPool.h"

namespace pombel {

// A command as the null device ran it, with the list it came from.
struct RecordedCommand {
    std::string list;
    RenderCommand command;
};

// Headless device: makes no GL call, but runs every command list for its
// effects on the globals (a global set to a temporary target gets that
// target's fake texture handle) and records what was drawn and run.
class NullRenderDevice : public RenderDevice {
public:
    bool IsValid() const override { return true; }
    void BeginFrame(glm::ivec2 screenSize) override;
    void BeginCamera(const CameraView& camera) override;
    void Clear(bool color, bool depth, const glm::vec4& clearColor) override;
    void DrawMesh(const Mesh& mesh, std::span<const glm::mat4> models, const Material& material,
                  const DrawContext& context) override;
    void DrawVertices(const std::vector<Vertex>& triangles, const Material& material,
                      const DrawContext& context, const Texture* mainTexture,
                      const glm::vec4* clip) override;
    void DrawFullscreen(const Material& material, const DrawContext& context) override;
    void Execute(const CommandList& list, ShaderGlobals& globals,
                 const DrawContext& context) override;
    void EndCamera() override;
    void EndFrame() override;
    bool ReadPixels(PixelImage&) override { return false; }
    bool ReadTexture(const Texture&, PixelImage&) override { return false; }
    size_t TemporaryTargetsMade() const override { return pool.Made(); }

    // The current (or last) frame, with whatever was drawn between it and
    // the frame before (icons): one line per event
    // ("BeginCamera Main", "BeginCamera Icon -> 64x64" for a camera drawing
    // into a texture, "DrawMesh Pombel/Lit", "Execute _CustomRenderPass").
    const std::vector<std::string>& Log() const { return log; }
    const std::vector<RecordedCommand>& Commands() const { return commands; }
    // Commands of the lists with this name, in order.
    std::vector<RenderCommand> CommandsOf(const std::string& listName) const;
    // Temporary targets alive in the current camera, by name.
    const std::map<std::string, glm::ivec2>& Temporaries() const { return temporarySizes; }
    // The fake texture handle behind a temporary target (0 when none): one
    // per pooled target, so a target reused next frame keeps its handle.
    uint64_t TemporaryHandle(const std::string& name) const;
    int Frames() const { return frames; }
    void ClearRecording();

private:
    glm::ivec2 SizeOf(const RenderTargetId& target) const;
    uint64_t HandleOf(const RenderTargetId& target) const;

    std::vector<std::string> log;
    std::vector<RecordedCommand> commands;
    std::map<std::string, glm::ivec2> temporarySizes;
    TemporaryTargetPool pool;
    glm::ivec2 screen{0};
    int frames = 0;
};

} // namespace pombel
