/*
 * Holds the building steps the templates share. Parts and shadows both come from AddPart, which
 * creates the child in its parent's own world, so callers never pass a world for them.
 */
#include "scenes/prefabs/PrefabParts.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pombel {

namespace {
constexpr const char* ShadowName = "Shadow";
}

SceneObject& AddPart(SceneObject& parent, std::string_view name, glm::vec3 localPosition) {
    SceneObject& part = parent.GetWorld().CreateObject(std::string(name), &parent.GetTransform());
    part.GetTransform().SetLocalPosition(localPosition);
    return part;
}

void AddMesh(SceneObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    if (!material) material = MeshRenderer::DefaultMaterial();
    // The last argument switches the blob shadow off; AddBlobShadow passes true for the same one.
    object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material), false);
}

SceneObject& AddBlobShadow(SceneObject& parent, float radius) {
    // An empty mesh: nothing drawn but the blob under the object.
    static const auto nothing = std::make_shared<Mesh>();
    // Left at the parent's origin, so the blob follows the parent as it moves.
    SceneObject& shadow = AddPart(parent, ShadowName);
    auto& renderer =
        shadow.AddComponent<MeshRenderer>(nothing, MeshRenderer::DefaultMaterial(), true);
    renderer.shadowRadius = radius;
    return shadow;
}

ParticleSettings DeathPuffSettings() {
    ParticleSettings smoke;
    smoke.playOnAwake = false;
    smoke.duration = 0.3f;
    smoke.burstCount = 14;
    smoke.direction = EmitDirection::Hemisphere;
    smoke.speedMin = 1.0f;
    smoke.speedMax = 2.2f;
    smoke.sizeStart = 0.55f;
    smoke.sizeEnd = 0.15f;
    smoke.colorStart = {1.0f, 1.0f, 1.0f, 0.9f};
    // The same white at zero alpha, so the puff fades out without a change of hue while it
    // shrinks.
    smoke.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    return smoke;
}

// Define doubles as the lookup, so an unknown name is added rather than refused; a misspelt one
// quietly becomes a new layer.
int PhysicsLayer(World& world, std::string_view name) {
    return Physics(world).Layers().Define(name);
}

} // namespace pombel
