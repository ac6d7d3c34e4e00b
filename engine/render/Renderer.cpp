#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"

namespace pombel {

namespace {

constexpr int TransparentFrom = (RenderQueue::AlphaTest + RenderQueue::Transparent) / 2;
constexpr float ShadowLift = 0.01f; // above the ground, below anything standing on it
constexpr float OverlayDepthRange = 1.0f;

const Material& SkyMaterial() {
    static const auto material = Material::Create(BuiltinShader::Sky, "Sky");
    return *material;
}

const std::shared_ptr<Material>& ShadowMaterial() {
    static const auto material = Material::Create(BuiltinShader::BlobShadow, "Blob shadow");
    return material;
}

void AddQuad(std::vector<Vertex>& out, glm::vec3 centre, float radius, glm::vec4 color) {
    const glm::vec3 corner[4] = {
        centre + glm::vec3(-radius, 0, -radius), centre + glm::vec3(-radius, 0, radius),
        centre + glm::vec3(radius, 0, radius), centre + glm::vec3(radius, 0, -radius)};
    const glm::vec2 uv[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({corner[i], {0, 1, 0}, color, uv[i]});
}

} // namespace

// The per-camera glue the passes see: their queue and their context.
class Renderer::CameraFrame : public PassQueue, public RenderContext {
public:
    CameraFrame(Renderer& renderer, const DrawContext& context)
        : renderer(renderer), context(context) {}

    RenderTargetId CameraColorTarget() const override { return RenderTargetId::CameraTarget(); }
    void EnqueuePass(RenderPass& pass) override { renderer.passes.push_back(&pass); }
    void ExecuteCommandList(CommandList& list) override {
        renderer.device->Execute(list, renderer.globals, context);
    }
    CommandListPool& CommandLists() override { return renderer.commandLists; }

private:
    Renderer& renderer;
    const DrawContext& context;
};

Renderer::Renderer(std::unique_ptr<RenderDevice> device) : device(std::move(device)) {}
Renderer::~Renderer() = default;

Shader* Renderer::FindShader(std::string_view name) {
    return ShaderLibrary::Find(name);
}

void Renderer::Render(const FrameScene& frame, glm::ivec2 screenSize) {
    stats = {};
    screenSize = glm::max(screenSize, glm::ivec2(1));
    device->BeginFrame(screenSize);

    std::vector<const CameraView*> cameras;
    for (const CameraView& c : frame.cameras)
        cameras.push_back(&c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    if (cameras.empty()) {
        if (!warnedNoCamera) Log::Warning("Renderer: no camera is rendering");
        warnedNoCamera = true;
        CameraView none{.name = "None",
                        .clearFlags = CameraClearFlags::SolidColor,
                        .backgroundColor = {0, 0, 0, 1}};
        device->BeginCamera(none);
        device->Clear(true, true, none.backgroundColor);
        device->EndCamera();
    }
    for (const CameraView* camera : cameras) {
        ++stats.cameras;
        RenderCamera(frame, *camera, screenSize);
    }
    DrawOverlay(frame, screenSize);
    device->EndFrame();
}

void Renderer::RenderCamera(const FrameScene& frame, const CameraView& camera,
                            glm::ivec2 screenSize) {
    DrawContext context;
    context.view = camera.View();
    context.projection =
        camera.Projection(static_cast<float>(screenSize.x) / static_cast<float>(screenSize.y));
    context.cameraPosition = camera.position;
    context.targetSize = screenSize;
    context.environment = &frame.environment;
    context.globals = &globals;
    context.time = frame.time;

    RenderingData data;
    data.camera = &camera;
    data.screenSize = screenSize;
    data.cameraTargetDescriptor = {screenSize.x, screenSize.y, true};

    CameraFrame cameraFrame(*this, context);
    passes.clear();
    for (const auto& feature : pipeline.Features())
        feature->AddRenderPasses(cameraFrame, data);
    // Configure may move a pass to another event, so sort afterwards.
    if (!passes.empty()) {
        CommandList& configure = commandLists.Get("Configure");
        for (RenderPass* pass : passes)
            pass->Configure(configure, data.cameraTargetDescriptor);
        if (!configure.Commands().empty()) cameraFrame.ExecuteCommandList(configure);
        commandLists.Release(configure);
        std::stable_sort(
            passes.begin(), passes.end(), [](const RenderPass* a, const RenderPass* b) {
                return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
            });
    }
    size_t nextPass = 0;
    const auto runPassesUpTo = [&](RenderPassEvent event) {
        while (nextPass < passes.size() &&
               static_cast<int>(passes[nextPass]->renderPassEvent) <= static_cast<int>(event)) {
            ++stats.passes;
            passes[nextPass++]->Execute(cameraFrame, data);
        }
    };

    device->BeginCamera(camera);
    switch (camera.clearFlags) {
    case CameraClearFlags::Sky:
        device->Clear(true, true, frame.environment.skyHorizon);
        device->DrawFullscreen(SkyMaterial(), context);
        ++stats.drawCalls;
        break;
    case CameraClearFlags::SolidColor:
        device->Clear(true, true, camera.backgroundColor);
        break;
    case CameraClearFlags::DepthOnly:
        device->Clear(false, true, camera.backgroundColor);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    runPassesUpTo(RenderPassEvent::BeforeRenderingOpaques);

    sortedItems.clear();
    for (const DrawItem& item : frame.items) {
        if (item.mesh && item.material && item.material->RenderQueue() < TransparentFrom)
            sortedItems.push_back(&item);
    }
    // Fewer state changes: group by queue, then shader, then material.
    std::stable_sort(sortedItems.begin(), sortedItems.end(),
                     [](const DrawItem* a, const DrawItem* b) {
                         const int qa = a->material->RenderQueue(), qb = b->material->RenderQueue();
                         if (qa != qb) return qa < qb;
                         if (a->material->GetShader() != b->material->GetShader())
                             return a->material->GetShader() < b->material->GetShader();
                         return a->material < b->material;
                     });
    for (const DrawItem* item : sortedItems)
        Draw(*item, context);
    DrawShadows(frame, context);
    runPassesUpTo(RenderPassEvent::AfterRenderingOpaques);
    runPassesUpTo(RenderPassEvent::BeforeRenderingTransparents);
    DrawTransparents(frame, camera, context);
    runPassesUpTo(RenderPassEvent::AfterRenderingTransparents);
    runPassesUpTo(RenderPassEvent::BeforeRenderingPostProcessing);
    // Post-processing effects slot in here once the game has any.
    runPassesUpTo(RenderPassEvent::AfterRendering);

    if (!passes.empty()) {
        CommandList& cleanup = commandLists.Get("FrameCleanup");
        for (RenderPass* pass : passes)
            pass->FrameCleanup(cleanup);
        if (!cleanup.Commands().empty()) cameraFrame.ExecuteCommandList(cleanup);
        commandLists.Release(cleanup);
    }
    passes.clear();
    device->EndCamera();
}

void Renderer::DrawShadows(const FrameScene& frame, const DrawContext& context) {
    const Environment& env = frame.environment;
    shadowBatch.vertices.clear();
    shadowBatch.material = ShadowMaterial();
    for (const DrawItem& item : frame.items) {
        if (!item.castShadow || !item.mesh) continue;
        const float height = item.shadowCentre.y - env.shadowGroundHeight;
        if (height < -ShadowLift) continue; // under the ground
        const float fade = env.shadowFadeHeight > 0.0f
                               ? std::clamp(1.0f - height / env.shadowFadeHeight, 0.0f, 1.0f)
                               : 1.0f;
        if (fade <= 0.0f) continue;
        glm::vec4 color = env.shadowColor;
        color.a *= fade;
        const glm::vec3 centre(item.shadowCentre.x, env.shadowGroundHeight + ShadowLift,
                               item.shadowCentre.z);
        AddQuad(shadowBatch.vertices, centre, item.shadowRadius, color);
    }
    if (!shadowBatch.vertices.empty()) Draw(shadowBatch, context);
}

void Renderer::DrawTransparents(const FrameScene& frame, const CameraView& camera,
                                const DrawContext& context) {
    struct Entry {
        float distance;
        const DrawItem* item;
        const VertexBatch* batch;
    };
    std::vector<Entry> entries;
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.material || item.material->RenderQueue() < TransparentFrom)
            continue;
        const glm::vec3 centre(item.model * glm::vec4(item.mesh->GetBounds().Center(), 1.0f));
        entries.push_back({glm::distance(centre, camera.position), &item, nullptr});
    }
    for (const VertexBatch& batch : frame.worldBatches) {
        if (batch.material && !batch.vertices.empty())
            entries.push_back({glm::distance(batch.sortCentre, camera.position), nullptr, &batch});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    for (const Entry& e : entries) {
        if (e.item)
            Draw(*e.item, context);
        else
            Draw(*e.batch, context);
    }
}

void Renderer::DrawOverlay(const FrameScene& frame, glm::ivec2 screenSize) {
    if (frame.overlayBatches.empty()) return;
    DrawContext context;
    context.projection =
        glm::ortho(0.0f, static_cast<float>(screenSize.x), 0.0f, static_cast<float>(screenSize.y),
                   -OverlayDepthRange, OverlayDepthRange);
    context.targetSize = screenSize;
    context.environment = &frame.environment;
    context.globals = &globals;
    context.time = frame.time;
    for (const VertexBatch& batch : frame.overlayBatches) {
        if (batch.material && !batch.vertices.empty()) Draw(batch, context);
    }
}

void Renderer::Draw(const DrawItem& item, const DrawContext& context) {
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(item.mesh->TriangleCount());
    device->DrawMesh(*item.mesh, item.model, *item.material, context);
}

void Renderer::Draw(const VertexBatch& batch, const DrawContext& context) {
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(batch.vertices.size() / 3);
    device->DrawVertices(batch.vertices, *batch.material, context, batch.texture.get(),
                         batch.clip ? &*batch.clip : nullptr);
}

} // namespace pombel
