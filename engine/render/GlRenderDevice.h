#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlResources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/TemporaryTargetPool.h"
#include "engine/resources/BakeCache.h"

namespace pombel {

class Shader;
struct MaterialProperty;

struct GlDeviceSettings {
    int msaaSamples = 1; // 1 is off; RenderQuality reads the game's choice from the settings
    // Linked programs are kept here as driver binaries; none by default.
    BakeCache programCache;
};

// The OpenGL 3.3 device. Needs a current context (GlfwWindow makes one).
// Cameras draw into an offscreen target with depth (multisampled unless
// turned off), resolved into the color texture that passes read as
// "_CameraColorTexture"; EndFrame draws it into the window.
class GlRenderDevice : public RenderDevice {
public:
    explicit GlRenderDevice(const GlDeviceSettings& settings = {});
    ~GlRenderDevice() override;

    bool IsValid() const override { return valid; }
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
    bool ReadPixels(PixelImage& image) override;
    bool ReadTexture(const Texture& texture, PixelImage& image) override;
    void Finish() override;
    size_t TemporaryTargetsMade() const override { return temporaryPool.Made(); }
    bool ReadDeviceTexture(uint64_t handle, glm::ivec2 size, PixelImage& image) override;

private:
    struct ProgramEntry {
        GlProgram program;
        uint64_t version = 0;
        bool failed = false;
        int model = -1, view = -1, projection = -1, viewProjection = -1, inverseViewProjection = -1;
        int cameraPosition = -1, screenSize = -1, time = -1;
        int lightDirection = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
        int fogColor = -1, fogParams = -1, skyTop = -1, skyHorizon = -1;
    };
    struct MeshEntry {
        GlVertexArray array;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct TextureEntry {
        GlTexture texture;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct TextureTarget {
        GlRenderTarget target;
        std::weak_ptr<const Texture> owner; // freed once the texture is gone
    };
    struct BoundTexture {
        unsigned id = 0;
        glm::ivec2 size{1};
    };

    ProgramEntry* UseProgram(const Material& material, const DrawContext& context,
                             const glm::mat4& model, const BoundTexture* mainTexture);
    void ApplyState(const RenderState& state);
    BoundTexture Resolve(const MaterialProperty& property);
    BoundTexture TextureOf(const Texture& texture);
    const GlRenderTarget* TargetOf(const RenderTargetId& id);
    // The color and depth a render-target texture is drawn into, made on first use.
    const GlRenderTarget& TextureTargetOf(const Texture& texture);
    void BindTarget(const GlRenderTarget* target);
    // Where the camera draws: its texture's target, else the multisampled
    // target, else the color one.
    const GlRenderTarget* DrawTarget() const;
    void ResolveCamera();
    // Draws `source` over the whole of `target` (the window when null) with
    // the copy shader. A software driver builds a framebuffer blit's shaders
    // at its first use and keeps none on disk; this program and its driver
    // variants come back from the caches.
    void Copy(const BoundTexture& source, const GlRenderTarget* target);
    // After a command wrote the resolved color, copy it back to be drawn on.
    void ReloadCamera();
    void Drew();
    void Evict();
    // Draws that place nothing per instance read this model matrix.
    void SetConstantModel(const glm::mat4& model);

    bool valid = false;
    int64_t frame = 0;
    glm::ivec2 screen{0};
    GlDeviceSettings settings;
    GlRenderTarget cameraTarget;
    GlRenderTarget cameraMultisampled;
    bool cameraResolved = true;
    const GlRenderTarget* boundTarget = nullptr;
    TemporaryTargetPool temporaryPool;
    std::vector<std::unique_ptr<GlRenderTarget>> temporaries; // by pool slot; stable addresses
    std::unordered_map<const Shader*, ProgramEntry> programs;
    std::unordered_map<uint64_t, MeshEntry> meshes;
    std::unordered_map<uint64_t, TextureEntry> textures;
    std::unordered_map<uint64_t, TextureTarget> textureTargets;
    const GlRenderTarget* textureCamera = nullptr; // the camera drawing into a texture
    GlTexture white;
    std::shared_ptr<Material> copyMaterial; // made at the first copy
    GlVertexArray stream;
    unsigned emptyArray = 0;
    unsigned instanceBuffer = 0;
    size_t instanceCapacity = 0; // matrices
};

} // namespace pombel
