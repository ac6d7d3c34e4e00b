#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/RenderPass.h"

namespace pombel {

class Material;
class Shader;
struct FrameScene;

// Publishes blurred copies of the camera's picture for materials that show a
// frosted backdrop (the menu panels, the close-up's blur layer): four levels
// at full, half, quarter and eighth size as "_GrabBlurTexture_0" to
// "_GrabBlurTexture_3", each made from the full picture by one horizontal
// and one vertical pass of "Hidden/SeparableGlassBlur". Cameras that draw
// into a texture (icons) get no blur: their picture is not the screen's.
// Levels that nothing the frame draws reads are skipped: level 0 alone, at
// full size, costs more than the rest of the frame's drawing on a software
// renderer, and most frames read one level or none.
class CustomRenderPassFeature : public RendererFeature {
public:
    static constexpr int Levels = 4;

    class CustomRenderPass : public RenderPass {
    public:
        static constexpr const char* ShaderName = "Hidden/SeparableGlassBlur";

        // Made from the shader at the first configuration, then kept.
        std::shared_ptr<Material> material;
        // May be set beforehand; otherwise looked up by name.
        Shader* shader = nullptr;
        std::string m_ProfilerTag = "_CustomRenderPass";
        RenderTargetId source;

        void Setup(const RenderTargetId& cameraColor) { source = cameraColor; }
        void Configure(CommandList& cmd, const TextureDescriptor& cameraTextureDescriptor) override;
        void Execute(RenderContext& context, const RenderingData& renderingData) override;
        void FrameCleanup(CommandList& cmd) override;

        // Level i is the screen divided by 2^i, truncating.
        static std::array<glm::ivec2, Levels> LevelSizes(glm::ivec2 screen);
        static std::string Temp1(int level);
        static std::string Temp2(int level);
        static std::string GlobalName(int level);

        // Bit i set: a material the frame draws (meshes, world and overlay
        // batches) has a shader that reads "_GrabBlurTexture_" i.
        unsigned LevelsRead(const FrameScene& frame);

    private:
        struct ShaderReads {
            uint64_t version = 0; // of the shader source the bits were read from
            unsigned levels = 0;
        };
        unsigned LevelsReadBy(const Material* material);
        void MakeNames();

        std::unordered_map<const Shader*, ShaderReads> readsByShader;
        // Names built once: the chain runs every frame.
        std::array<std::string, Levels> temp1Names, temp2Names, globalNames;
        bool namesMade = false;
        bool reportedMissing = false;
    };

    CustomRenderPass m_ScriptablePass;

    void Create() override;
    void AddRenderPasses(PassQueue& renderer, const RenderingData& renderingData) override;
};

} // namespace pombel
