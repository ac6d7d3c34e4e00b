#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace pombel {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false a click on the
// toggle that is on leaves it on. It does not switch any toggle on by itself.
class ToggleGroup : public UiBehaviour {
public:
    explicit ToggleGroup(bool allowSwitchOff = false) : allowSwitchOff(allowSwitchOff) {}

    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff();

    // Used by Toggle.
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    // Switches every other toggle off, raising their value-changed events
    // only when `notify`.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

private:
    bool allowSwitchOff;
    std::vector<Ref<Toggle>> toggles;
};

} // namespace pombel
