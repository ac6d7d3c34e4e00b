#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/menus/ScreenMove.h"

namespace pombel {

class RectTransform;
class SceneObject;
class WidgetGroup;

// The handles of one of the menu's screens that its transitions move,
// filled by the screen's Build: the object that is shown and hidden, the
// group that switches its input, and the parts each sequence moves (a
// screen fills the ones it has).
struct ScreenWidgets {
    Ref<SceneObject> canvasGameobject{};
    Ref<WidgetGroup> canvasGroup{};
    Ref<RectTransform> backgroundRectTransform{};
    Ref<RectTransform> backButtonRectTransform{};
    Ref<RectTransform> scrollViewRectTransform{};
    Ref<RectTransform> daysLeftRectTransform{};
    Ref<RectTransform> cancelButtonRectTransform{};
    std::vector<Ref<RectTransform>> buttonRectTransforms{};
    Ref<RectTransform> levelBarRectTransform{};
    Ref<RectTransform> settingsButtonRectTransform{};

    // The live rectangles of a part, in order (none for a part the screen
    // does not have).
    std::vector<RectTransform*> Part(ScreenPart part) const;

    bool IsShown() const;
    bool IsInteractable() const;
    void SetShown(bool shown) const;
    void SetInteractable(bool on) const;
};

} // namespace pombel
