#pragma once

#include "engine/core/Ref.h"
#include "game/menus/ScreenWidgets.h"

namespace pombel {

class Bar;
class Image;
class Text;

// The main menu's handles: what its transitions move, the full-screen black
// cover of the fade-in and the level bar's texts and bar.
struct MainMenuWidgets : ScreenWidgets {
    Ref<Image> blackImage{};
    Ref<Text> levelTMP{};
    Ref<Text> experienceTMP{};
    Ref<Bar> levelSlider{};
};

// The loading screen's handles; its cancel button is the one part that moves.
struct LoadingWidgets : ScreenWidgets {
    Ref<SceneObject> textGameobject{};
    Ref<Text> textTMP{};
    Ref<Text> countTMP{};
    Ref<RectTransform> outerImageRectTransform{};
    Ref<RectTransform> innerImageRectTransform{};
};

} // namespace pombel
