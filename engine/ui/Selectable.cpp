/*
 * Combines a widget's own switch and active state with the interactable result of its groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled() || IsDestroying()) return false;
    return WidgetGroup::Resolve(Object()).interactable;
}

} // namespace pombel
