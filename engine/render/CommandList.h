#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderTarget.h"

namespace pombel {

class Material;
class Mesh;

// One recorded step of a command list.
struct RenderCommand {
    enum class Type {
        GetTemporaryRT,
        ReleaseTemporaryRT,
        Blit,         // copy, scaled to the destination
        BlitMaterial, // draw the source into the destination through a material
        SetGlobalTexture,
        SetGlobalVector,
        SetGlobalFloat,
        SetRenderTarget,
        ClearRenderTarget,
        DrawMesh,
    };
    Type type = Type::Blit;
    std::string name; // temporary target or global property
    RenderTargetId source;
    RenderTargetId destination;
    glm::ivec2 size{0};
    glm::vec4 vector{0.0f};
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 matrix{1.0f};

    // "Blit _CameraColorTexture -> _Grab0_Temp1", for logs and tests.
    std::string Describe() const;
};

// Commands recorded by a render pass and run by the renderer when the pass
// hands the list to its context. Lists come from a CommandListPool.
class CommandList {
public:
    explicit CommandList(std::string name = {}) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    void GetTemporaryRT(const std::string& target, int width, int height);
    void ReleaseTemporaryRT(const std::string& target);
    void Blit(const RenderTargetId& source, const RenderTargetId& destination);
    // The source is bound as "_MainTex" (with "_MainTex_TexelSize").
    void Blit(const RenderTargetId& source, const RenderTargetId& destination,
              std::shared_ptr<Material> material);
    void SetGlobalTexture(const std::string& property, const RenderTargetId& target);
    void SetGlobalVector(const std::string& property, const glm::vec4& value);
    void SetGlobalFloat(const std::string& property, float value);
    void SetRenderTarget(const RenderTargetId& target);
    void ClearRenderTarget(const glm::vec4& color);
    void DrawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& matrix,
                  std::shared_ptr<Material> material);

    const std::vector<RenderCommand>& Commands() const { return commands; }
    void Clear() { commands.clear(); }

private:
    std::string name;
    std::vector<RenderCommand> commands;
};

// Reuses command lists so a pass allocates none per frame.
class CommandListPool {
public:
    CommandList& Get(const std::string& name);
    // Clears the list and keeps it for the next Get.
    void Release(CommandList& list);
    size_t Created() const { return all.size(); }

private:
    std::vector<std::unique_ptr<CommandList>> all;
    std::vector<CommandList*> free;
};

} // namespace pombel
