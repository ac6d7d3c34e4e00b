/*
 * Works out how the widget groups above an element combine. Resolve walks from the object itself
 * to the root collecting enabled groups, then runs Apply from the outermost inward, so alphas of
 * 0.5 and 0.5 give 0.25.
 */
#include "engine/ui/WidgetGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace pombel {

WidgetGroupState WidgetGroup::Apply(const WidgetGroupState& above) const {
    WidgetGroupState state = def.ignoreParentGroups ? WidgetGroupState{} : above;
    state.alpha *= def.alpha;
    state.interactable = state.interactable && def.interactable;
    state.blocksRaycasts = state.blocksRaycasts && def.blocksRaycasts;
    return state;
}

WidgetGroupState WidgetGroup::Resolve(const SceneObject& object) {
    // Groups from the element up to the first that ignores its parents, then
    // folded top-down.
    std::vector<const WidgetGroup*> groups;
    bool stop = false;
    for (const Transform* t = &object.GetTransform(); t && !stop; t = t->Parent()) {
        for (const WidgetGroup* g : t->Object().GetComponents<WidgetGroup>()) {
            if (!g->Enabled()) continue;
            groups.push_back(g);
            // Ends the climb but not this loop, so the object's other groups are still collected.
            // The fold runs backwards, so those listed after this one are applied first and then
            // dropped by its reset.
            if (g->IgnoreParentGroups()) stop = true;
        }
    }
    WidgetGroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        state = (*it)->Apply(state);
    return state;
}

} // namespace pombel
