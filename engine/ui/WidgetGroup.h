#pragma once

#include "engine/ui/UiBehaviour.h"

namespace pombel {

class SceneObject;

struct WidgetGroupDef {
    float alpha = 1.0f;
    bool interactable = true;        // false: nothing below accepts pointers
    bool blocksRaycasts = true;      // false: pointers pass through to what lies behind
    bool ignoreParentGroups = false; // stops the combination with groups above
};

// What the groups above an element add up to.
struct WidgetGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades everything below it and switches its input on or off. Nested groups
// combine: alpha multiplies, interactable and blocks-raycasts AND together,
// up to a group that ignores its parents.
class WidgetGroup : public UiBehaviour {
public:
    explicit WidgetGroup(const WidgetGroupDef& def = {}) : def(def) {}
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::Group; }

    float Alpha() const { return def.alpha; }
    void SetAlpha(float value) { def.alpha = value; }
    bool Interactable() const { return def.interactable; }
    void SetInteractable(bool value) { def.interactable = value; }
    bool BlocksRaycasts() const { return def.blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { def.blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return def.ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { def.ignoreParentGroups = value; }

    // Folds this group into the state inherited from above.
    WidgetGroupState Apply(const WidgetGroupState& above) const;
    // The combined state of every active, enabled group on `object` and its
    // ancestors.
    static WidgetGroupState Resolve(const SceneObject& object);

private:
    WidgetGroupDef def;
};

} // namespace pombel
