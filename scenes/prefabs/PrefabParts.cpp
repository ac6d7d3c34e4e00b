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
    object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material), false);
}

SceneObject& AddBlobShadow(SceneObject& parent, float radius) {
    // An empty mesh: nothing drawn but the blob under the object.
    static const auto nothing = std::make_shared<Mesh>();
    SceneObject& shadow = AddPart(parent, ShadowName);
    auto& renderer =
        shadow.AddComponent<MeshRenderer>(nothing, MeshRenderer::DefaultMaterial(), true);
    renderer.shadowRadius = radius;
    return shadow;
}

int PhysicsLayer(World& world, std::string_view name) {
    return Physics(world).Layers().Define(name);
}

} // namespace pombel
