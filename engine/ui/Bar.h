#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace pombel {

class Image;
class RectTransform;

enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct BarDef {
    float value = 0.0f;
    BarDirection direction = BarDirection::LeftToRight;
};

// A progress bar: a value from 0 to 1 shown as a fill. The fill is a
// rectangle whose anchors span the value along the bar, or an image whose
// fill amount is the value, or both.
class Bar : public UiBehaviour {
public:
    explicit Bar(const BarDef& def = {});

    float Value() const { return value; }
    // Clamped to 0..1; raises OnValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    UiEvent<float>& OnValueChanged() { return onValueChanged; }

    BarDirection Direction() const { return direction; }
    void SetDirection(BarDirection value);
    void SetFillRect(RectTransform* value);
    void SetFillImage(Image* value);

private:
    void Set(float value, bool notify);
    void Apply();

    float value;
    BarDirection direction;
    Ref<RectTransform> fillRect;
    Ref<Image> fillImage;
    UiEvent<float> onValueChanged;
};

} // namespace pombel
