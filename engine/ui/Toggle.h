#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace pombel {

class Graphic;
class ToggleGroup;

struct ToggleDef {
    bool isOn = false;
    bool interactable = true;
};

// An on/off switch flipped by a click while interactable.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    explicit Toggle(const ToggleDef& def = {});
    ~Toggle() override;

    bool IsOn() const { return isOn; }
    // Raises OnValueChanged when the value changes; in a group, switching on
    // first switches the others off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    UiEvent<bool>& OnValueChanged() { return onValueChanged; }

    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);
    // A graphic (a check mark) enabled only while on.
    void SetGraphic(Graphic* value);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;
};

} // namespace pombel
