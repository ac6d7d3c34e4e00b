#include "game/progression/ItemIcons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/IconSnapshots.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/Gear.h"
#include "game/progression/Item.h"
#include "game/progression/Outfit.h"
#include "game/progression/ResourceManager.h"

namespace pombel {

namespace {

// Out of every camera's sight for the frame the model lives.
constexpr glm::vec3 StudioPosition{0.0f, -1000.0f, 0.0f};
// From the front, a little above and to the right; a piece longer front to
// back than across (a blade held forward) is seen from above its side instead.
constexpr glm::vec3 FrontView{0.35f, 0.3f, 1.0f};
constexpr glm::vec3 SideView{0.55f, 1.0f, 0.3f};
constexpr float LongerThanWide = 1.2f;

// The model's own body is not the item: only what hangs under a Gear shows.
void HideAllButGear(Transform& transform, bool underGear) {
    SceneObject& object = transform.Object();
    const bool gear = underGear || object.GetComponent<Gear>() != nullptr;
    if (!gear) {
        for (MeshRenderer* r : object.GetComponents<MeshRenderer>())
            r->SetEnabled(false);
    }
    for (Transform* child : transform.Children())
        HideAllButGear(*child, gear);
}

// The bounds of every shown mesh, in the model root's space.
bool GearBounds(const Transform& root, const Transform& transform, Bounds& bounds, bool& any) {
    const SceneObject& object = transform.Object();
    for (const MeshRenderer* r : object.GetComponents<MeshRenderer>()) {
        if (!r->Enabled() || !r->GetMesh()) continue;
        const Bounds& local = r->GetMesh()->GetBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p{corner & 1 ? local.max.x : local.min.x,
                              corner & 2 ? local.max.y : local.min.y,
                              corner & 4 ? local.max.z : local.min.z};
            const glm::vec3 inRoot = root.InverseTransformPoint(transform.TransformPoint(p));
            bounds.min = any ? glm::min(bounds.min, inRoot) : inRoot;
            bounds.max = any ? glm::max(bounds.max, inRoot) : inRoot;
            any = true;
        }
    }
    for (const Transform* child : transform.Children())
        GearBounds(root, *child, bounds, any);
    return any;
}

IconPose FramePieces(const Bounds& bounds) {
    const glm::vec3 size = bounds.Size();
    const glm::vec3 view = size.z > size.x * LongerThanWide ? SideView : FrontView;
    // The largest extent fills the share of the picture.
    const float halfExtent = std::max({size.x, size.y, size.z, 0.1f}) * 0.5f;
    const float halfView = glm::radians(ItemIcons::FieldOfViewDegrees * 0.5f);
    const float distance = halfExtent / (std::tan(halfView) * ItemIcons::FillShare);
    IconPose pose;
    pose.target = bounds.Center();
    pose.position = bounds.Center() + glm::normalize(view) * distance;
    pose.fieldOfView = ItemIcons::FieldOfViewDegrees;
    pose.size = ItemIcons::IconSize;
    return pose;
}

} // namespace

std::string ItemIcons::SpriteName(const std::string& itemId) {
    return "item/" + itemId;
}

std::shared_ptr<Texture> ItemIcons::IconFor(World& world, const Item& item) {
    IconSnapshots& icons = IconSnapshots::Of(world);
    if (!icons.Enabled()) return nullptr;
    if (auto known = icons.Find(item.id)) return known;

    const Ref<SceneObject> model = Prefabs(world).Instantiate(
        world, PrefabId::FighterModel, StudioPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!model) return nullptr; // the registry has logged why
    Equipment& equipment = Equipment::AddForDisplay(*model);
    WearItem(equipment, item, nullptr);
    HideAllButGear(model->GetTransform(), false);

    Bounds bounds;
    bool any = false;
    std::shared_ptr<Texture> icon;
    if (GearBounds(model->GetTransform(), model->GetTransform(), bounds, any)) {
        icon = icons.Request(item.id, *model, FramePieces(bounds));
        if (icon) SpriteRegistry::Register(SpriteName(item.id), icon);
    } else {
        Log::Warning("Item {}: its gear has nothing to show; no icon", item.id);
    }
    // The snapshot keeps its own copy of the meshes.
    world.Destroy(*model);
    return icon;
}

void ItemIcons::DrawIcons(World& world, const std::vector<std::string>& itemIds) {
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    if (!catalogue) return;
    for (const std::string& id : itemIds) {
        if (const Item* item = catalogue->GetItem(id)) IconFor(world, *item);
    }
}

} // namespace pombel
