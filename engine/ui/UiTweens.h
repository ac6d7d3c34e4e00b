#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/TweenHandle.h"

namespace pombel {

class Graphic;
class RectTransform;
class WidgetGroup;

// Interface tweens, bound to the widget they move: they die quietly with it.
TweenHandle TweenAnchorPos(RectTransform& rect, const glm::vec2& to, float duration);
TweenHandle TweenAnchorPosX(RectTransform& rect, float to, float duration);
TweenHandle TweenAnchorPosY(RectTransform& rect, float to, float duration);
TweenHandle TweenSize(RectTransform& rect, const glm::vec2& to, float duration);
TweenHandle TweenAlpha(Graphic& graphic, float to, float duration);
TweenHandle TweenAlpha(WidgetGroup& group, float to, float duration);

} // namespace pombel
