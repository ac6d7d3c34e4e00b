/*
 * Builds a small one-camera scene from a model and queues it, handing out the target texture
 * before anything is drawn into it. Request stores the texture under its key, gathers the meshes
 * below the root and places the camera. RenderPending later draws each queued job and frees it,
 * while the textures stay in the map.
 */
#include "engine/render/IconSnapshots.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace pombel {

namespace {

constexpr int MaxIconSize = 2048;

// Turns a direction of any length into a rotation; below a length of about 1e-6 there is nothing
// to normalize, so it gives the identity. The default pose looks along (0, -0.5, -3), whose
// normalized y is about -0.16, so the ordinary up vector is used.
glm::quat LookingAt(glm::vec3 direction) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = glm::normalize(direction);
    // Straight down on an item: any up that is not parallel will do.
    const glm::vec3 up =
        std::abs(forward.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::quatLookAtLH(forward, up);
}

void CollectModel(const Transform& transform, std::vector<std::shared_ptr<Mesh>>& meshes,
                  std::vector<std::shared_ptr<Material>>& materials, FrameScene& frame) {
    const SceneObject& object = transform.Object();
    // An inactive object ends the walk here, so its children are left out too.
    if (!object.ActiveInHierarchy()) return;
    for (const MeshRenderer* r : object.GetComponents<MeshRenderer>()) {
        if (!r->Enabled() || !r->GetMesh() || r->GetMesh()->TriangleCount() == 0) continue;
        // The frame item holds raw pointers, so these vectors must own the mesh and material until
        // the draw. They share the mesh rather than duplicate it: edits made before RenderPending
        // show in the icon.
        meshes.push_back(r->GetMesh());
        materials.push_back(r->SharedMaterial());
        frame.items.push_back({.mesh = meshes.back().get(),
                               .material = materials.back().get(),
                               .model = transform.LocalToWorld()});
    }
    for (const Transform* child : transform.Children())
        CollectModel(*child, meshes, materials, frame);
}

} // namespace

IconSnapshots& IconSnapshots::Of(World& world) {
    IconSnapshots& icons = world.GetOrAddSystem<IconSnapshots>();
    icons.world = &world;
    return icons;
}

std::shared_ptr<Texture> IconSnapshots::Find(const std::string& key) const {
    const auto it = icons.find(key);
    return it == icons.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> IconSnapshots::Request(const std::string& key, SceneObject& root,
                                                const IconPose& pose) {
    // Tested before the lookup, so while disabled even a finished icon gives null; Find still
    // returns it.
    if (!enabled) return nullptr;
    // A known key wins over the arguments: another root or pose under the same key changes
    // nothing.
    if (auto known = Find(key)) return known;
    // A size of 0 becomes 1 and 4000 becomes 2048.
    const int size = std::clamp(pose.size, 1, MaxIconSize);
    if (size != pose.size)
        Log::Warning("Icon {}: size {} is out of range; drawn at {}", key, pose.size, size);
    auto texture = Texture::CreateRenderTarget({size, size});
    icons.emplace(key, texture);

    Job job;
    if (world) {
        if (const Graphics* graphics = world->GetSystem<Graphics>())
            job.frame.environment = graphics->environment;
    }
    // The icon shows the model alone, in the world's light but clear air.
    job.frame.environment.fog.enabled = false;
    CollectModel(root.GetTransform(), job.meshes, job.materials, job.frame);
    // Only a warning: the job is still queued and the key stays taken, so a later Request does not
    // try the model again.
    if (job.frame.items.empty()) Log::Warning("Icon {}: {} has no mesh to show", key, root.Name());

    const Transform& space = root.GetTransform();
    CameraView camera;
    camera.name = "Icon " + key;
    camera.position = space.TransformPoint(pose.position);
    // Needs camera.position set first, as both ends of the direction must be in world space.
    camera.rotation = LookingAt(space.TransformPoint(pose.target) - camera.position);
    camera.fieldOfView = pose.fieldOfView;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = pose.background;
    camera.target = texture;
    job.frame.cameras.push_back(std::move(camera));
    pending.push_back(std::move(job));
    return texture;
}

// Nothing called from the loop may add a Request, since growing the list would invalidate the
// iteration.
void IconSnapshots::RenderPending(Renderer& renderer) {
    for (const Job& job : pending)
        renderer.RenderOffscreen(job.frame);
    pending.clear();
}

} // namespace pombel
