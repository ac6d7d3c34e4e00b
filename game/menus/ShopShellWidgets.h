#pragma once

#include "engine/core/Ref.h"

namespace pombel {

class RectTransform;
class SceneObject;
class Text;

// The shop's own parts around its offer list, filled by ShopView::Build:
// the no-internet panel with its spinner and prompt, and the buy button of
// the selected offer with its back button and label.
struct ShopShellWidgets {
    Ref<RectTransform> noInternetRectTransform{};
    Ref<SceneObject> spinnerGameobject{};
    Ref<RectTransform> spinnerOuterRectTransform{};
    Ref<RectTransform> spinnerInnerRectTransform{};
    Ref<RectTransform> noInternetPromptRectTransform{};
    Ref<RectTransform> noInternetOkButtonRectTransform{};
    Ref<RectTransform> buyButton{};
    Ref<RectTransform> buyBackButton{};
    Ref<Text> buyTMP{};
};

} // namespace pombel
