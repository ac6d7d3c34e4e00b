/*
 * Turns a table of moves into tweens on a screen's rectangles. Play starts one tween for each
 * rectangle of each move's part and hangs the ending on the landing move, while Place writes the
 * same end positions directly. Both look the rectangles up through ScreenWidgets::Part, whose
 * order gives Play its fan index.
 */
#include "game/menus/ScreenSequence.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/menus/ScreenWidgets.h"

namespace pombel {

namespace {

TweenHandle Move(RectTransform& rect, const ScreenMove& move, int index) {
    const float duration = ScreenSequence::FanDuration(move, index);
    TweenHandle tween = move.axis == MoveAxis::X ? TweenAnchorPosX(rect, move.to, duration)
                                                 : TweenAnchorPosY(rect, move.to, duration);
    return tween.SetEase(move.ease).SetDelay(ScreenSequence::FanDelay(move, index));
}

void Set(RectTransform& rect, MoveAxis axis, float value) {
    // The whole position is read and written back, so the other axis keeps its value.
    glm::vec2 position = rect.AnchoredPosition();
    (axis == MoveAxis::X ? position.x : position.y) = value;
    rect.SetAnchoredPosition(position);
}

} // namespace

float ScreenSequence::FanDuration(const ScreenMove& move, int index) {
    const int fromCentre = std::abs(index - move.fan.centre);
    // Past twice the centre the step is subtracted: with centre 2 and step 0.1, index 5 gives 0.1
    // x (2 - 3), a duration 0.1 shorter.
    return move.duration + move.fan.durationStep * static_cast<float>(move.fan.centre - fromCentre);
}

float ScreenSequence::FanDelay(const ScreenMove& move, int index) {
    const int fromCentre = std::abs(index - move.fan.centre);
    return move.delay + move.fan.delayStep * static_cast<float>(fromCentre);
}

void ScreenSequence::Play(const ScreenWidgets& widgets, std::function<void()> onLanded) const {
    bool landing = false;
    for (const ScreenMove& move : moves) {
        const std::vector<RectTransform*> rects = widgets.Part(move.part);
        for (size_t i = 0; i < rects.size(); ++i) {
            TweenHandle tween = Move(*rects[i], move, static_cast<int>(i));
            // Only the first rectangle carries the callback, so a landing row ends the sequence
            // once.
            if (move.lands && i == 0 && onLanded) tween.OnComplete(onLanded);
        }
        // Noted here and acted on after the loop, so the other moves have been started by then.
        if (move.lands && rects.empty()) landing = true;
    }
    // A screen built without its landing part must not stay half open.
    if (landing) {
        Log::Error("A menu screen has no part for its landing move; it settles at once.");
        if (onLanded) onLanded();
    }
}

void ScreenSequence::Place(const ScreenWidgets& widgets) const {
    for (const ScreenMove& move : moves) {
        for (RectTransform* rect : widgets.Part(move.part))
            Set(*rect, move.axis, move.to);
    }
}

} // namespace pombel
