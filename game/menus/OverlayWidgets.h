#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace pombel {

class Image;
class RectTransform;
class SceneObject;
class WidgetGroup;

// The handles of an overlay (a prompt or popup over the menu), filled by
// its Build. Its buttons (cancel and submit, cancel and continue, close)
// sit behind the panel and slide out from under it.
struct OverlayWidgets {
    Ref<SceneObject> canvasGameobject{};
    Ref<WidgetGroup> canvasGroup{};
    Ref<RectTransform> panelRectTransform{};
    std::vector<Ref<RectTransform>> buttonRectTransforms{};
    Ref<Image> backgroundImage{};

    bool IsShown() const;
    bool IsInteractable() const;
};

} // namespace pombel
