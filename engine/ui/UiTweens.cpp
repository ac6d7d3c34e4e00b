/*
 * Builds tweens that animate a widget's position, size or alpha through its own getters and
 * setters. Each function takes the tween manager of the widget's world, gives it one lambda to
 * read the value and one to write it, and binds the tween to the widget. The returned handle
 * refers to the tween just made.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

// Each setter reaches its widget through the tween's target, which is
// checked before every write, so the raw captures never outlive the widget.
TweenHandle TweenAnchorPos(RectTransform& rect, const glm::vec2& to, float duration) {
    // SetTarget is what makes the reference captures valid to use: without it the lambdas could
    // run after the widget is gone.
    return Tweens(rect.GetWorld())
        .To<glm::vec2>([&rect] { return rect.AnchoredPosition(); },
                       [&rect](const glm::vec2& v) { rect.SetAnchoredPosition(v); }, to, duration)
        .SetTarget(rect);
}

TweenHandle TweenAnchorPosX(RectTransform& rect, float to, float duration) {
    return Tweens(rect.GetWorld())
        .To<float>([&rect] { return rect.AnchoredPosition().x; },
                   [&rect](const float& x) {
                       // Reads y afresh at each write instead of keeping the one from the start,
                       // so an x and a y tween can run together. If the other tween has moved y to
                       // 40 by now, this writes {x, 40}.
                       rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
                   },
                   to, duration)
        .SetTarget(rect);
}

TweenHandle TweenAnchorPosY(RectTransform& rect, float to, float duration) {
    return Tweens(rect.GetWorld())
        .To<float>([&rect] { return rect.AnchoredPosition().y; },
                   [&rect](const float& y) {
                       // The mirror case: x is taken as it stands at the moment of the write.
                       rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
                   },
                   to, duration)
        .SetTarget(rect);
}

TweenHandle TweenSize(RectTransform& rect, const glm::vec2& to, float duration) {
    // Both axes are written together, so two size tweens running on one rect would overwrite each
    // other.
    return Tweens(rect.GetWorld())
        .To<glm::vec2>([&rect] { return rect.SizeDelta(); },
                       [&rect](const glm::vec2& v) { rect.SetSizeDelta(v); }, to, duration)
        .SetTarget(rect);
}

TweenHandle TweenAlpha(Graphic& graphic, float to, float duration) {
    // Only alpha is written, through SetAlpha.
    return Tweens(graphic.GetWorld())
        .To<float>([&graphic] { return graphic.Alpha(); },
                   [&graphic](const float& a) { graphic.SetAlpha(a); }, to, duration)
        .SetTarget(graphic);
}

TweenHandle TweenAlpha(WidgetGroup& group, float to, float duration) {
    // Same scheme on the group's own alpha, one value for the group instead of a tween for each
    // graphic in it.
    return Tweens(group.GetWorld())
        .To<float>([&group] { return group.Alpha(); },
                   [&group](const float& a) { group.SetAlpha(a); }, to, duration)
        .SetTarget(group);
}

} // namespace pombel
