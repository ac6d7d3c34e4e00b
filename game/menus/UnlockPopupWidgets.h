#pragma once

#include "engine/core/Ref.h"

namespace pombel {

class Image;
class RectTransform;
class SceneObject;
class Text;

// The unlock popup's content beyond its overlay shell: the reward's icon,
// its two lines and the two buttons the popup places itself.
struct UnlockPopupWidgets {
    Ref<SceneObject> unlockPopupEquipButtonGameobject{};
    Ref<RectTransform> unlockPopupEquipButtonRectTransform{};
    Ref<RectTransform> unlockPopupOkButtonRectTransform{};
    Ref<Text> unlockPopupTypeTMP{};
    Ref<Text> unlockPopupInfoTMP{};
    Ref<Image> unlockPopupIconImage{};
};

// The popup's own numbers; its opening is the overlay pattern's
// (ScreenMotions::UnlockPopup).
struct UnlockPopupMotion {
    float gearButtonX = 120.0f; // equip at -x, OK at +x; OK alone at 0
    float buttonsSeconds = 0.5f;
    float cardSeconds = 0.6f;
    float cardDelay = 0.5f;
    float fadeSeconds = 0.3f;
    float fadeDelay = 0.8f; // the popup hides when this fade ends
    float countSeconds = 0.5f;
};

} // namespace pombel
