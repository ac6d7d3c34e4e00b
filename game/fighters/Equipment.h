#pragma once

#include <array>
#include <map>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/fighters/EquipmentSlot.h"

namespace pombel {

class SceneObject;

// The sixteen attach points of a fighter model, and the hanging of gear
// templates on them. Sits on the model's root.
class Equipment : public Component {
public:
    // Attach points, scene data (FindAttachPoints fills them by name).
    Ref<SceneObject> headTransform;
    Ref<SceneObject> rightShoulderTransform;
    Ref<SceneObject> leftShoulderTransform;
    Ref<SceneObject> topTorsoTransform;
    Ref<SceneObject> lowTorsoTransform;
    Ref<SceneObject> rightArmTransform;
    Ref<SceneObject> leftArmTransform;
    Ref<SceneObject> rightWristTransform;
    Ref<SceneObject> leftWristTransform;
    Ref<SceneObject> rightHandTransform;
    Ref<SceneObject> leftHandTransform;
    Ref<SceneObject> waistTransform;
    Ref<SceneObject> rightKneeTransform;
    Ref<SceneObject> leftKneeTransform;
    Ref<SceneObject> rightFootTransform;
    Ref<SceneObject> leftFootTransform;
    // Built at creation from the fields, in enumeration order.
    std::map<EquipmentSlot, Ref<SceneObject>> slots;
    // A model that is only looked at (the wardrobe's, the results' one):
    // what it wears is switched off for physics, so its blades touch
    // nothing and cost no step.
    bool displayOnly = false;

    // Adds the equipment of a model that is only looked at (display-only),
    // its attach points found.
    static Equipment& AddForDisplay(SceneObject& model);

    void Awake() override;

    // Hangs a copy of the template as a child of the slot's attach point,
    // keeping the template's own local position, rotation and scale there.
    // Whatever hangs there already stays. Returns the copy; empty (with an
    // error) for a slot without an attach point or an unknown template. On a
    // display-only model the copy's colliders are switched off.
    Ref<SceneObject> Equip(EquipmentSlot slot, std::string_view prefabId);
    // Destroys every active gear piece at or below the slot's attach point:
    // switched off at once, freed at the end of the frame.
    void Dequip(EquipmentSlot slot);

    // The slot's attach point, or null.
    SceneObject* AttachPoint(EquipmentSlot slot);
    // Sets every attach-point field to the descendant of this object named
    // as its slot (EquipmentSlotName); a point the model lacks stays empty.
    void FindAttachPoints();

private:
    std::array<Ref<SceneObject>*, EquipmentSlotCount> Fields();
    void BuildSlots();
};

} // namespace pombel
