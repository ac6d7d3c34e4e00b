/*
 * Turns a FrameScene into ordered device calls: cameras that draw into textures first, then those
 * on the screen, then the overlay. For each camera it gathers and configures the feature passes,
 * then draws opaques, sky, blob shadows and transparents, running the passes between these steps
 * by their event. The list of passes, the sorting and instancing buffers and the shadow batch are
 * members reused from camera to camera, so cameras are drawn strictly one after another. Passes
 * write to the same globals that the draws read, which is how a pass's result reaches later
 * shaders.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace pombel {

namespace {

// The halfway point between the two queues splits the items: DrawOpaques skips queues from here up
// and DrawTransparents skips those below, so no item is drawn by both.
constexpr int TransparentFrom = (RenderQueue::AlphaTest + RenderQueue::Transparent) / 2;
constexpr float ShadowLift = 0.01f; // above the ground, below anything standing on it
constexpr float OverlayDepthRange = 1.0f;

const Material& SkyMaterial() {
    static const auto material = Material::Create(BuiltinShader::Sky, "Sky");
    return *material;
}

// Both materials are created on the first call, whichever quality is asked for, and then live
// until the program ends. Any quality other than High gets the disc.
const std::shared_ptr<Material>& ShadowMaterial(ShadowQuality quality) {
    static const auto soft = Material::Create(BuiltinShader::BlobShadow, "Blob shadow");
    static const auto disc = Material::Create(BuiltinShader::BlobShadowDisc, "Blob shadow disc");
    return quality == ShadowQuality::High ? soft : disc;
}

// The disc: a fan to half the radius, then a ring fading to nothing at the
// rim, roughly the soft quad's smoothstep(0.35, 1, r) with a few triangles.
constexpr int DiscSegments = 8;
struct DiscRing {
    float radius;
    float alpha;
};
// Listed from the inside out, because AddDisc joins each ring to the one before it. Radius and
// alpha are factors on the values passed in.
constexpr DiscRing DiscRings[] = {{0.5f, 0.8f}, {1.0f, 0.0f}};

// Appends 24 triangles lying flat in x-z: 8 in the inner fan and 16 in the ring around it, or 72
// vertices per shadow. The unit corners are worked out once and then scaled for each call.
void AddDisc(std::vector<Vertex>& out, glm::vec3 centre, float radius, glm::vec4 color) {
    static const auto corners = [] {
        std::array<glm::vec2, DiscSegments> made{};
        for (int i = 0; i < DiscSegments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / DiscSegments;
            made[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return made;
    }();
    const auto at = [&](size_t ring, size_t i) {
        // The modulo closes the circle: the last segment asks for corner 8 and gets corner 0
        // again.
        const glm::vec2 c = corners[i % DiscSegments] * DiscRings[ring].radius * radius;
        glm::vec4 faded = color;
        faded.a *= DiscRings[ring].alpha;
        return Vertex{centre + glm::vec3(c.x, 0.0f, c.y), {0, 1, 0}, faded, {}};
    };
    const Vertex middle{centre, {0, 1, 0}, color, {}};
    // A fading rim hides the corners, so eight sides read as round.
    for (size_t i = 0; i < DiscSegments; ++i) {
        out.push_back(middle);
        // The higher corner comes before the lower one so that the triangle's front, by the mesh
        // winding rule, faces up. Swapping them would turn the disc towards the ground.
        out.push_back(at(0, i + 1));
        out.push_back(at(0, i));
    }
    for (size_t ring = 1; ring < std::size(DiscRings); ++ring) {
        for (size_t i = 0; i < DiscSegments; ++i) {
            const Vertex inner0 = at(ring - 1, i), inner1 = at(ring - 1, i + 1);
            const Vertex outer0 = at(ring, i), outer1 = at(ring, i + 1);
            out.insert(out.end(), {inner0, inner1, outer1, inner0, outer1, outer0});
        }
    }
}

void AddQuad(std::vector<Vertex>& out, glm::vec3 centre, float radius, glm::vec4 color) {
    const glm::vec3 corner[4] = {
        centre + glm::vec3(-radius, 0, -radius), centre + glm::vec3(-radius, 0, radius),
        centre + glm::vec3(radius, 0, radius), centre + glm::vec3(radius, 0, -radius)};
    // The uv runs from -1 to 1 so that its length is the distance from the centre in radii: 1 at
    // the middle of a side, about 1.41 at a corner. The shader can work out a round falloff from
    // that.
    const glm::vec2 uv[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({corner[i], {0, 1, 0}, color, uv[i]});
}

} // namespace

// The per-camera glue the passes see: their queue and their context.
class Renderer::CameraFrame : public PassQueue, public RenderContext {
public:
    // Keeps references to both arguments, so it must not outlive the context, which RenderCamera
    // holds on its stack.
    CameraFrame(Renderer& renderer, const DrawContext& context)
        : renderer(renderer), context(context) {}

    RenderTargetId CameraColorTarget() const override { return RenderTargetId::CameraTarget(); }
    // Stores a bare pointer in the renderer's shared list. RenderCamera empties that list before
    // it asks the features and again when the camera is done.
    void EnqueuePass(RenderPass& pass) override { renderer.passes.push_back(&pass); }
    void ExecuteCommandList(CommandList& list) override {
        // The context points at these same globals, so what a list writes is seen by every later
        // draw of this camera.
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

namespace {
// Picks the cameras with a target texture, or those without, lowest depth first. The stable sort
// keeps cameras of equal depth in scene order. The pointers lead into the frame, which must
// outlive the result.
std::vector<const CameraView*> InDepthOrder(const FrameScene& frame, bool textureCameras) {
    std::vector<const CameraView*> cameras;
    for (const CameraView& c : frame.cameras) {
        if ((c.target != nullptr) == textureCameras) cameras.push_back(&c);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    return cameras;
}
} // namespace

void Renderer::RenderTextureCameras(const FrameScene& frame) {
    for (const CameraView* camera : InDepthOrder(frame, true)) {
        ++stats.cameras;
        RenderCamera(frame, *camera, camera->target->Size());
    }
}

// Begins and ends no device frame and does not reset the stats, so its cameras and draws add to
// the counts left by the last Render.
void Renderer::RenderOffscreen(const FrameScene& frame) {
    RenderTextureCameras(frame);
}

void Renderer::Render(const FrameScene& frame, glm::ivec2 screenSize) {
    stats = {};
    // A window can shrink to zero size; at least one pixel each way keeps the aspect ratio in
    // RenderCamera from dividing by zero.
    screenSize = glm::max(screenSize, glm::ivec2(1));
    device->BeginFrame(screenSize);
    // These go first so that the screen cameras can show this frame's textures rather than the
    // previous ones.
    RenderTextureCameras(frame);

    const std::vector<const CameraView*> cameras = InDepthOrder(frame, false);
    if (cameras.empty()) {
        if (!warnedNoCamera) Log::Warning("Renderer: no camera is rendering");
        warnedNoCamera = true;
        // With no camera, nothing else would clear the target, so an empty one wipes it to black
        // and the overlay is not drawn over old contents.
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
    // Clamped again because texture cameras come here with their texture's size, which Render has
    // not checked.
    screenSize = glm::max(screenSize, glm::ivec2(1));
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
    data.frame = &frame;
    data.screenSize = screenSize;
    data.cameraTargetDescriptor = {screenSize.x, screenSize.y, true};

    CameraFrame cameraFrame(*this, context);
    passes.clear();
    for (const auto& feature : pipeline.Features())
        feature->AddRenderPasses(cameraFrame, data);
    // Configure may move a pass to another event, so sort afterwards.
    if (!passes.empty()) {
        // One list collects the setup of all passes, in the order they were queued, and runs
        // before BeginCamera. It is skipped when nothing was recorded.
        CommandList& configure = commandLists.Get("Configure");
        for (RenderPass* pass : passes)
            pass->Configure(configure, data.cameraTargetDescriptor);
        if (!configure.Commands().empty()) cameraFrame.ExecuteCommandList(configure);
        commandLists.Release(configure);
        // Stable, so passes that share an event keep the order in which their features added them.
        std::stable_sort(
            passes.begin(), passes.end(), [](const RenderPass* a, const RenderPass* b) {
                return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
            });
    }
    size_t nextPass = 0;
    // nextPass only moves forward, so a pass runs once, at the first checkpoint at or above its
    // event. A pass at event 0 therefore runs with the 250 group, after the clear, and one at 275
    // waits for the 300 checkpoint.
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
        break;
    case CameraClearFlags::SolidColor:
        device->Clear(true, true, camera.backgroundColor);
        break;
    case CameraClearFlags::DepthOnly:
        // The color stays, so this camera draws on top of what earlier cameras left, while the
        // fresh depth keeps their geometry from hiding its own.
        device->Clear(false, true, camera.backgroundColor);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    runPassesUpTo(RenderPassEvent::BeforeRenderingOpaques);
    // Projection times view takes world space to clip space, so the tests below need bounds
    // together with their model matrix, or world-space spheres.
    const Frustum frustum(context.projection * context.view);
    DrawOpaques(frame, frustum, context);
    if (camera.clearFlags == CameraClearFlags::Sky) {
        // Comes before the shadows and transparents because those blend with what is already
        // behind them.
        device->DrawFullscreen(SkyMaterial(), context);
        ++stats.drawCalls;
    }
    DrawShadows(frame, frustum, context);
    // By now the sky and shadows are drawn too, so a pass that copies the color target at this
    // event gets them along with the opaques.
    runPassesUpTo(RenderPassEvent::AfterRenderingOpaques);
    runPassesUpTo(RenderPassEvent::BeforeRenderingTransparents);
    DrawTransparents(frame, camera, frustum, context);
    runPassesUpTo(RenderPassEvent::AfterRenderingTransparents);
    runPassesUpTo(RenderPassEvent::BeforeRenderingPostProcessing);
    // Cameras that draw into textures skip this effect. It falls after the passes queued up to
    // BeforeRenderingPostProcessing and ahead of those for AfterRenderingPostProcessing.
    if (frame.depthOfField && !camera.target) {
        CommandList& effect = commandLists.Get(DepthOfFieldPass::ListName);
        depthOfField.Record(effect, *frame.depthOfField, camera, screenSize);
        cameraFrame.ExecuteCommandList(effect);
        commandLists.Release(effect);
    }
    runPassesUpTo(RenderPassEvent::AfterRendering);

    if (!passes.empty()) {
        // Cleanup must run before EndCamera, which reclaims temporary targets, so that passes can
        // still release theirs by name.
        CommandList& cleanup = commandLists.Get("FrameCleanup");
        for (RenderPass* pass : passes)
            pass->FrameCleanup(cleanup);
        if (!cleanup.Commands().empty()) cameraFrame.ExecuteCommandList(cleanup);
        commandLists.Release(cleanup);
    }
    passes.clear();
    device->EndCamera();
}

// Collects the visible opaque items, sorts them so that equal mesh and material pairs are
// neighbours, then sends each run of equals as one instanced draw.
void Renderer::DrawOpaques(const FrameScene& frame, const Frustum& frustum,
                           const DrawContext& context) {
    sortedItems.clear();
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.material || item.material->RenderQueue() >= TransparentFrom ||
            item.mesh->TriangleCount() == 0)
            continue;
        if (frustum.IntersectsBounds(item.mesh->GetBounds(), item.model)) {
            sortedItems.push_back(&item);
            // Objects are marked only after passing the frustum test, and an item may have no
            // object at all.
            if (item.object) item.object->MarkSeen(frame.frameCount);
        } else {
            ++stats.culled;
        }
    }
    // Fewer state changes: group by queue, then shader, then material, and
    // each mesh's copies together so they go in one draw.
    std::stable_sort(sortedItems.begin(), sortedItems.end(),
                     [](const DrawItem* a, const DrawItem* b) {
                         const int qa = a->material->RenderQueue(), qb = b->material->RenderQueue();
                         if (qa != qb) return qa < qb;
                         // Comparing addresses gives no meaningful order, it just brings equal
                         // shaders together. The order between groups can differ from run to run,
                         // so nothing should depend on it.
                         if (a->material->GetShader() != b->material->GetShader())
                             return a->material->GetShader() < b->material->GetShader();
                         if (a->material != b->material) return a->material < b->material;
                         return a->mesh < b->mesh;
                     });
    for (size_t first = 0; first < sortedItems.size();) {
        const DrawItem& head = *sortedItems[first];
        instanceModels.clear();
        size_t next = first;
        // The scan starts at the head itself, so a run holds at least one item and the outer loop
        // always advances. Sorted meshes A, A, A, B with one material give two draws, of 3 copies
        // and of 1.
        while (next < sortedItems.size() && sortedItems[next]->mesh == head.mesh &&
               sortedItems[next]->material == head.material)
            instanceModels.push_back(sortedItems[next++]->model);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(instanceModels.size());
        stats.triangles += static_cast<int>(head.mesh->TriangleCount() * instanceModels.size());
        device->DrawMesh(*head.mesh, instanceModels, *head.material, context);
        first = next;
    }
}

// Gathers every visible shadow into one batch and draws it with a single call. Each shadow carries
// its own color in its vertices, which is what lets them share a material.
void Renderer::DrawShadows(const FrameScene& frame, const Frustum& frustum,
                           const DrawContext& context) {
    if (shadowQuality == ShadowQuality::Off) return;
    const Environment& env = frame.environment;
    shadowBatch.vertices.clear();
    shadowBatch.material = ShadowMaterial(shadowQuality);
    for (const DrawItem& item : frame.items) {
        if (!item.castShadow || !item.mesh) continue;
        const float height = item.shadowCentre.y - env.shadowGroundHeight;
        // The small tolerance keeps the shadow of an object resting a hair below ground level,
        // which would otherwise flicker with rounding.
        if (height < -ShadowLift) continue; // under the ground
        // Fades in a straight line with height: at 1 above the ground with a fade height of 4,
        // alpha is scaled by 0.75, and from 4 up the shadow is dropped. A fade height of 0 or less
        // turns fading off and avoids the division.
        const float fade = env.shadowFadeHeight > 0.0f
                               ? std::clamp(1.0f - height / env.shadowFadeHeight, 0.0f, 1.0f)
                               : 1.0f;
        if (fade <= 0.0f) continue;
        glm::vec4 color = env.shadowColor;
        color.a *= fade;
        const glm::vec3 centre(item.shadowCentre.x, env.shadowGroundHeight + ShadowLift,
                               item.shadowCentre.z);
        if (!frustum.IntersectsSphere(centre, item.shadowRadius)) {
            ++stats.culled;
            continue;
        }
        if (shadowQuality == ShadowQuality::High)
            AddQuad(shadowBatch.vertices, centre, item.shadowRadius, color);
        else
            AddDisc(shadowBatch.vertices, centre, item.shadowRadius, color);
    }
    if (!shadowBatch.vertices.empty()) Draw(shadowBatch, context);
}

void Renderer::DrawTransparents(const FrameScene& frame, const CameraView& camera,
                                const Frustum& frustum, const DrawContext& context) {
    // One of the two pointers is set and the other is null; the drawing loop tells the kinds apart
    // by testing item.
    struct Entry {
        float distance;
        const DrawItem* item;
        const VertexBatch* batch;
    };
    std::vector<Entry> entries;
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.material || item.material->RenderQueue() < TransparentFrom)
            continue;
        if (!frustum.IntersectsBounds(item.mesh->GetBounds(), item.model)) {
            ++stats.culled;
            continue;
        }
        if (item.object) item.object->MarkSeen(frame.frameCount);
        // Sorting goes by the middle of the mesh's bounds rather than the object's origin, which
        // may lie at its feet or outside it.
        const glm::vec3 centre(item.model * glm::vec4(item.mesh->GetBounds().Center(), 1.0f));
        entries.push_back({glm::distance(centre, camera.position), &item, nullptr});
    }
    // Batches carry a sort point but are not tested against the frustum, so they are drawn even
    // when out of view.
    for (const VertexBatch& batch : frame.worldBatches) {
        if (batch.material && !batch.vertices.empty())
            entries.push_back({glm::distance(batch.sortCentre, camera.position), nullptr, &batch});
    }
    // Farthest first, so nearer surfaces blend over those behind them. Items at equal distance
    // keep scene order, with meshes ahead of batches, which prevents flicker between them.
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
    // Maps one unit to one pixel with the origin at the bottom left and y up. The view stays
    // identity, so overlay vertices are given directly in pixels, with z between -1 and 1.
    context.projection =
        glm::ortho(0.0f, static_cast<float>(screenSize.x), 0.0f, static_cast<float>(screenSize.y),
                   -OverlayDepthRange, OverlayDepthRange);
    context.targetSize = screenSize;
    context.environment = &frame.environment;
    context.globals = &globals;
    context.time = frame.time;
    // Batches are neither sorted nor culled: their order in the frame is the order of drawing.
    for (const VertexBatch& batch : frame.overlayBatches) {
        if (batch.material && !batch.vertices.empty()) Draw(batch, context);
    }
}

void Renderer::Draw(const DrawItem& item, const DrawContext& context) {
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(item.mesh->TriangleCount());
    // Passes the item's own matrix as a span of one, without a copy. The mesh and material must
    // not be null, which DrawTransparents checks before queuing the item.
    device->DrawMesh(*item.mesh, {&item.model, 1}, *item.material, context);
}

void Renderer::Draw(const VertexBatch& batch, const DrawContext& context) {
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(batch.vertices.size() / 3);
    // Texture and clip are optional and go down as null when absent. Both pointers lead into the
    // batch, so it must stay alive and unchanged during the call.
    device->DrawVertices(batch.vertices, *batch.material, context, batch.texture.get(),
                         batch.clip ? &*batch.clip : nullptr);
}

} // namespace pombel
