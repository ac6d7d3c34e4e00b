/*
 * Keeps a clamped value and mirrors it into a fill rectangle's anchors, an image's fill amount, or
 * both. Changes of value, direction or fill target end in Apply, which rewrites the whole fill
 * from the current state, so the setters may be called in any order.
 */
#include "engine/ui/Bar.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pombel {

Bar::Bar(const BarDef& def) : value(std::clamp(def.value, 0.0f, 1.0f)), direction(def.direction) {}

void Bar::SetValue(float v) {
    Set(v, true);
}

void Bar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

// Clamping comes before the comparison, so setting 1.5 on a full bar changes nothing and raises no
// event. Listeners run last and find the value and the fill already updated.
void Bar::Set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    Apply();
    if (notify) onValueChanged.Invoke(value);
}

void Bar::SetDirection(BarDirection value) {
    direction = value;
    Apply();
}

void Bar::SetFillRect(RectTransform* rect) {
    fillRect = rect;
    Apply();
}

void Bar::SetFillImage(Image* image) {
    fillImage = image;
    Apply();
}

void Bar::Apply() {
    if (RectTransform* rect = fillRect.Get()) {
        // Starts from the present anchors because only the pair along the bar is replaced. At 0.3,
        // RightToLeft spans x from 0.7 to 1.
        glm::vec2 lo = rect->AnchorMin();
        glm::vec2 hi = rect->AnchorMax();
        switch (direction) {
        case BarDirection::LeftToRight:
            lo.x = 0.0f;
            hi.x = value;
            break;
        case BarDirection::RightToLeft:
            lo.x = 1.0f - value;
            hi.x = 1.0f;
            break;
        case BarDirection::BottomToTop:
            lo.y = 0.0f;
            hi.y = value;
            break;
        case BarDirection::TopToBottom:
            lo.y = 1.0f - value;
            hi.y = 1.0f;
            break;
        }
        rect->SetAnchors(lo, hi);
    }
    if (Image* image = fillImage.Get()) {
        const bool horizontal =
            direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft;
        const bool fromStart =
            direction == BarDirection::LeftToRight || direction == BarDirection::BottomToTop;
        image->SetFill(horizontal ? ImageFill::Horizontal : ImageFill::Vertical,
                       fromStart ? ImageFillOrigin::Start : ImageFillOrigin::End);
        image->SetFillAmount(value);
    }
}

} // namespace pombel
