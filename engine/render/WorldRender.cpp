/*
 * Flattens a world's components into one FrameScene, then passes it to the renderer. Disabled
 * components are left out, along with renderers that have no mesh and effects that have no
 * particles. Draw items borrow raw pointers from the scene, so a frame must be drawn before those
 * objects are destroyed.
 */
#include "engine/render/WorldRender.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Graphics.h"
#include "engine/render/IconSnapshots.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Volume.h"

namespace pombel {

namespace {
// A blob a little narrower than the footprint reads as contact, not as a mat.
constexpr float FootprintShadowScale = 0.6f;
} // namespace

FrameScene CollectFrame(World& world) {
    FrameScene frame;
    frame.time = static_cast<float>(world.time.time);
    frame.frameCount = world.time.frameCount;
    if (Graphics* graphics = world.GetSystem<Graphics>()) {
        frame.environment = graphics->environment;
        frame.overlayBatches = graphics->OverlayBatches();
        // This assignment replaces the whole list, so it has to run before the particle batches
        // are appended below.
        frame.worldBatches = graphics->WorldBatches();
    }
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->Enabled()) frame.cameras.push_back(camera->View());
    }
    // The first enabled volume with a profile ends the search, even if its depth of field is
    // absent or inactive; later volumes are not consulted.
    for (Volume* volume : world.FindObjectsOfType<Volume>()) {
        if (!volume->Enabled() || !volume->profile) continue;
        const DepthOfField* dof = volume->profile->TryGet<DepthOfField>();
        if (dof && dof->active) frame.depthOfField = dof->settings;
        break;
    }
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->Enabled() || !r->GetMesh()) continue;
        const Transform& t = r->GetTransform();
        DrawItem item;
        item.mesh = r->GetMesh().get();
        item.material = r->SharedMaterial().get();
        item.model = t.LocalToWorld();
        item.castShadow = r->castShadow;
        item.object = &r->Object();
        if (item.castShadow) {
            const Bounds& b = item.mesh->GetBounds();
            // A mirrored object has negative scale; the absolute value keeps the footprint
            // positive.
            const glm::vec3 scale = glm::abs(t.LossyScale());
            // Bottom centre of the mesh bounds, taken to world space; the offset is added
            // afterwards, so it follows world axes and is not scaled.
            item.shadowCentre =
                t.TransformPoint(glm::vec3(b.Center().x, b.min.y, b.Center().z)) + r->shadowOffset;
            // A positive radius on the renderer wins. Otherwise the wider scaled side counts: a 2
            // by 1 footprint at scale 1.5 gives max(3, 1.5) * 0.6 = 1.8.
            item.shadowRadius =
                r->shadowRadius > 0.0f
                    ? r->shadowRadius
                    : std::max(b.Size().x * scale.x, b.Size().z * scale.z) * FootprintShadowScale;
        }
        frame.items.push_back(item);
    }
    for (ParticleEffect* p : world.FindObjectsOfType<ParticleEffect>()) {
        if (!p->Enabled() || p->ParticleCount() == 0) continue;
        VertexBatch batch;
        batch.material = p->material ? p->material : ParticleEffect::MaterialFor(p->settings.shape);
        batch.sortCentre = p->GetTransform().Position();
        p->AppendVertices(batch.vertices);
        frame.worldBatches.push_back(std::move(batch));
    }
    return frame;
}

void RenderWorld(Renderer& renderer, World& world, glm::ivec2 screenSize) {
    // Icons asked for this frame are ready before anything shows them.
    if (IconSnapshots* icons = world.GetSystem<IconSnapshots>()) icons->RenderPending(renderer);
    renderer.Render(CollectFrame(world), screenSize);
}

} // namespace pombel
