/*
 * Keeps an on/off state in step with its group, graphic and listeners by sending clicks and both
 * setters through Set, which does nothing when the value is unchanged.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace pombel {

Toggle::Toggle(const ToggleDef& def) : Selectable(def.interactable), isOn(def.isOn) {}

Toggle::~Toggle() {
    if (ToggleGroup* g = group.Get()) g->Remove(*this);
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group.Get()) old->Remove(*this);
    group = value;
    if (value) {
        value->Add(*this);
        // Joining while on switches the other members off without raising their events.
        if (isOn) value->NotifyToggleOn(*this, false);
    }
}

void Toggle::SetGraphic(Graphic* value) {
    graphic = value;
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    isOn = value;
    // The others go off before this one reports, so listeners see one on.
    if (isOn) {
        // Told only when switching on, so the group's calls that switch toggles off do not come
        // back to it.
        if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(*this, notify);
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.Get();
    // Refuses just the click; SetIsOn(false) can still switch it off.
    if (isOn && g && !g->AllowSwitchOff()) return;
    SetIsOn(!isOn);
}

} // namespace pombel
