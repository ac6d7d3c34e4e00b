#include "game/fighters/Equipment.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/fighters/Gear.h"

namespace pombel {

namespace {

SceneObject* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->Object().Name() == name) return &child->Object();
        if (SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

} // namespace

std::array<Ref<SceneObject>*, EquipmentSlotCount> Equipment::Fields() {
    // In enumeration order: Head = 0 ... LeftFoot = 15.
    return {
        &headTransform,      &rightShoulderTransform, &leftShoulderTransform, &topTorsoTransform,
        &lowTorsoTransform,  &rightArmTransform,      &leftArmTransform,      &rightWristTransform,
        &leftWristTransform, &rightHandTransform,     &leftHandTransform,     &waistTransform,
        &rightKneeTransform, &leftKneeTransform,      &rightFootTransform,    &leftFootTransform};
}

void Equipment::Awake() {
    BuildSlots();
}

void Equipment::BuildSlots() {
    slots.clear();
    const auto fields = Fields();
    for (int i = 0; i < EquipmentSlotCount; ++i)
        slots.emplace(static_cast<EquipmentSlot>(i), *fields[static_cast<size_t>(i)]);
}

void Equipment::FindAttachPoints() {
    const auto fields = Fields();
    for (int i = 0; i < EquipmentSlotCount; ++i) {
        *fields[static_cast<size_t>(i)] =
            FindDescendant(GetTransform(), EquipmentSlotNames[static_cast<size_t>(i)]);
    }
    if (!slots.empty()) BuildSlots();
}

SceneObject* Equipment::AttachPoint(EquipmentSlot slot) {
    // A model dressed while its scene is still being built has not woken yet.
    if (slots.empty()) BuildSlots();
    const auto found = slots.find(slot);
    return found == slots.end() ? nullptr : found->second.Get();
}

Equipment& Equipment::AddForDisplay(SceneObject& model) {
    Equipment& equipment = model.AddComponent<Equipment>();
    equipment.displayOnly = true;
    equipment.FindAttachPoints();
    return equipment;
}

Ref<SceneObject> Equipment::Equip(EquipmentSlot slot, std::string_view prefabId) {
    SceneObject* point = AttachPoint(slot);
    if (!point) {
        Log::Error("{} has no attach point {}; '{}' is not hung", ToString(),
                   EquipmentSlotName(slot), prefabId);
        return {};
    }
    // The template's root keeps the local pose its builder gave it.
    Ref<SceneObject> copy =
        Prefabs(GetWorld()).Instantiate(GetWorld(), prefabId, &point->GetTransform());
    if (copy && displayOnly) {
        for (Collider* collider : copy->GetComponentsInChildren<Collider>(true))
            collider->SetEnabled(false);
    }
    return copy;
}

void Equipment::Dequip(EquipmentSlot slot) {
    SceneObject* point = AttachPoint(slot);
    if (!point) return;
    // Switched off first: the piece is gone at once for everything that
    // looks (a weapon count made in the same frame, the renderer), not only
    // from the end of the frame on.
    for (Gear* gear : point->GetComponentsInChildren<Gear>()) {
        gear->Object().SetActive(false);
        gear->Object().Destroy();
    }
}

} // namespace pombel
