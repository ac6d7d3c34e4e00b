/*
 * Holds references to member toggles, in joining order, and switches the others off when one
 * reports that it went on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace pombel {

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) {
        toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Also drops references whose toggle no longer exists.
    std::erase_if(toggles, [&toggle](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles) {
        if (Toggle* toggle = t.Get()) out.push_back(toggle);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->IsOn()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Does not consult allowSwitchOff, so the group can end up with none on.
void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : Toggles())
        t->SetIsOn(false);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Toggles()) {
        // Toggles that are already off are skipped, and so is the caller, which has set its own
        // state before calling.
        if (t == &toggle || !t->IsOn()) continue;
        if (notify) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

} // namespace pombel
