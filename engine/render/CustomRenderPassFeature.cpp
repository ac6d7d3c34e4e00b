/*
 * Records the blur chain into a pooled command list and publishes each finished level as a global
 * texture. AddRenderPasses hands the pass its color target, Configure obtains the shader and
 * material, and Execute does nothing until that material exists. Before recording, Execute
 * searches the shader sources of the frame's materials for the global names, which gives a bit
 * mask of the levels to build.
 */
#include "engine/render/CustomRenderPassFeature.h"

#include "engine/core/Log.h"
#include "engine/render/CommandList.h"
#include "engine/render/FrameScene.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace pombel {

namespace {
constexpr const char* CameraTextureName = "_CameraTexture";
constexpr const char* OffsetsName = "offsets";
// The blur's step is two texels of the level it runs on.
constexpr float StepTexels = 2.0f;
} // namespace

using Pass = CustomRenderPassFeature::CustomRenderPass;

std::array<glm::ivec2, CustomRenderPassFeature::Levels> Pass::LevelSizes(glm::ivec2 screen) {
    std::array<glm::ivec2, Levels> sizes{};
    // Shifting halves and truncates: 1366 x 768 gives 683 x 384, 341 x 192 and 170 x 96. A side
    // under 8 pixels becomes 0 at the last level, which Execute skips.
    for (int i = 0; i < Levels; ++i)
        sizes[static_cast<size_t>(i)] = {screen.x >> i, screen.y >> i};
    return sizes;
}

std::string Pass::Temp1(int level) {
    return "_Grab" + std::to_string(level) + "_Temp1";
}
std::string Pass::Temp2(int level) {
    return "_Grab" + std::to_string(level) + "_Temp2";
}
std::string Pass::GlobalName(int level) {
    return "_GrabBlurTexture_" + std::to_string(level);
}

void Pass::Configure(CommandList&, const TextureDescriptor&) {
    renderPassEvent = RenderPassEvent::BeforeRenderingTransparents;
    if (!shader) shader = ShaderLibrary::Find(ShaderName);
    if (!shader) {
        // Every frame configures again: said once, not sixty times a second.
        if (!reportedMissing) Log::Error("Unable to find required shader \"{}\"", ShaderName);
        reportedMissing = true;
        return;
    }
    if (!material) material = std::make_shared<Material>(shader, shader->Name());
}

void Pass::MakeNames() {
    if (namesMade) return;
    for (int i = 0; i < Levels; ++i) {
        temp1Names[static_cast<size_t>(i)] = Temp1(i);
        temp2Names[static_cast<size_t>(i)] = Temp2(i);
        globalNames[static_cast<size_t>(i)] = GlobalName(i);
    }
    namesMade = true;
}

unsigned Pass::LevelsReadBy(const Material* material) {
    const Shader* shader = material ? material->GetShader() : nullptr;
    if (!shader) return 0;
    ShaderReads& reads = readsByShader[shader];
    // The source text is searched again only when the shader's version differs from the cached
    // one. A new entry starts at version 0, so a shader has to report another number to be
    // searched at all.
    if (reads.version != shader->Version()) {
        reads.version = shader->Version();
        reads.levels = 0;
        const ShaderSource& source = shader->Source();
        // A plain text search: a name that appears only in a shader comment also counts, which
        // costs a needless blur but never loses a level. The names must have been built by
        // MakeNames first.
        for (size_t i = 0; i < globalNames.size(); ++i) {
            const std::string& name = globalNames[i];
            if (source.fragment.find(name) != std::string::npos ||
                source.vertex.find(name) != std::string::npos)
                reads.levels |= 1u << i;
        }
    }
    return reads.levels;
}

unsigned Pass::LevelsRead(const FrameScene& frame) {
    MakeNames();
    unsigned levels = 0;
    for (const DrawItem& item : frame.items) {
        if (item.mesh && item.mesh->TriangleCount() > 0) levels |= LevelsReadBy(item.material);
    }
    for (const auto* batches : {&frame.worldBatches, &frame.overlayBatches}) {
        for (const VertexBatch& batch : *batches) {
            if (!batch.vertices.empty()) levels |= LevelsReadBy(batch.material.get());
        }
    }
    return levels;
}

void Pass::Execute(RenderContext& context, const RenderingData& renderingData) {
    if (!material) return; // the shader is missing: reported at configuration
    MakeNames();
    constexpr unsigned AllLevels = (1u << Levels) - 1;
    // Without a frame to inspect, all four bits are set (15). A mask of 5 would build levels 0 and
    // 2.
    const unsigned wanted = renderingData.frame ? LevelsRead(*renderingData.frame) : AllLevels;
    if (wanted == 0) return; // nothing drawn reads the blur
    CommandList& cmd = context.CommandLists().Get(m_ProfilerTag);
    const std::array<glm::ivec2, Levels> sizes = LevelSizes(renderingData.screenSize);
    cmd.SetGlobalTexture(CameraTextureName, source);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const glm::ivec2 size = sizes[i];
        if ((wanted & (1u << i)) == 0) continue;
        if (size.x <= 0 || size.y <= 0) continue; // a window too small for this level
        const RenderTargetId temp1 = RenderTargetId::Temporary(temp1Names[i]);
        const RenderTargetId temp2 = RenderTargetId::Temporary(temp2Names[i]);
        cmd.GetTemporaryRT(temp1Names[i], size.x, size.y);
        cmd.GetTemporaryRT(temp2Names[i], size.x, size.y);
        // Each level starts from the full picture, not from the level above, so skipping one
        // leaves the others unchanged. The two draws go temp1 to temp2 and back, so neither reads
        // the texture it writes, and the result ends in temp1.
        cmd.Blit(source, temp1);
        // Offsets are recorded before the draw that uses them and are relative to this level's
        // size: at 960 wide the step is 2 / 960, about 0.0021.
        cmd.SetGlobalVector(OffsetsName, {StepTexels / static_cast<float>(size.x), 0, 0, 0});
        cmd.Blit(temp1, temp2, material);
        cmd.SetGlobalVector(OffsetsName, {0, StepTexels / static_cast<float>(size.y), 0, 0});
        cmd.Blit(temp2, temp1, material);
        cmd.SetGlobalTexture(globalNames[i], temp1);
    }
    context.ExecuteCommandList(cmd);
    // Releasing clears the list, so it has to follow execution. The early returns above come
    // before Get and leave nothing to give back.
    context.CommandLists().Release(cmd);
}

void Pass::FrameCleanup(CommandList&) {}

void CustomRenderPassFeature::Create() {
    m_ScriptablePass.renderPassEvent = RenderPassEvent::AfterRenderingPostProcessing;
}

void CustomRenderPassFeature::AddRenderPasses(PassQueue& renderer,
                                              const RenderingData& renderingData) {
    if (renderingData.camera && renderingData.camera->target) return;
    m_ScriptablePass.Setup(renderer.CameraColorTarget());
    renderer.EnqueuePass(m_ScriptablePass);
}

} // namespace pombel
