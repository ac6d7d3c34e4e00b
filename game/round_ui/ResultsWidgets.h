#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class Bar;
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
class UiMaterial;
class WidgetGroup;

// The results screen's widgets, as the round's results builder made them.
// The overlay drives them through these handles; the names are the ones
// the game's design gives them.
struct ResultsWidgets {
    // Everything shown after the round, and its input gate (off while
    // something animates).
    Ref<SceneObject> endCanvasGameobject;
    Ref<WidgetGroup> endCanvasGroup;

    // The results panel: slides up from below the screen.
    Ref<SceneObject> endPanelGameobject;
    Ref<RectTransform> endPanelRectTransform;

    // The level box: number, bar, experience text and the level-up label.
    Ref<RectTransform> levelRectTransform;
    Ref<Text> levelTMP;
    Ref<Bar> levelSlider;
    Ref<Text> experienceTMP;
    Ref<SceneObject> levelUpGameobject;
    Ref<RectTransform> levelUpRectTransform;
    Ref<Text> levelUpTMP;

    // The next battle pass reward.
    Ref<SceneObject> battlePassGameobject;
    Ref<Text> battlePassLevelTMP;
    Ref<Image> battlePassIconImage;

    // What the round earned.
    Ref<SceneObject> rewardGutosGameobject;
    Ref<Text> rewardGutosTMP;
    Ref<SceneObject> rewardExperienceGameobject;
    Ref<Text> rewardExperienceTMP;
    Ref<SceneObject> rewardCrownsGameobject;
    Ref<Text> rewardCrownsTMP;

    // The double-Gutos offer: the video button and the amount it would add.
    Ref<WidgetGroup> doubleGutosCanvasGroup;
    Ref<SceneObject> videoButtonGameobject;
    Ref<Text> videoBonusGutosTMP;

    // The continue button. Its own group alone decides whether it takes
    // presses: on the maximum-level paths the end group stays closed.
    Ref<Button> continueButton;
    Ref<WidgetGroup> continueButtonCanvasGroup;

    // The reward pop-up over a dimming layer.
    Ref<SceneObject> unlockGameobject;
    Ref<Image> unlockBackgroundImage;
    Ref<RectTransform> unlockPopupRectTransform;
    Ref<Text> unlockTypeTMP;
    Ref<Text> unlockInfoTMP;
    Ref<Image> unlockIconImage;
    Ref<SceneObject> equipButtonGameobject;
    Ref<RectTransform> equipButtonRectTransform;
    Ref<RectTransform> okButtonRectTransform;

    // The result banner.
    Ref<SceneObject> resultGameobject;
    Ref<WidgetGroup> resultCanvasGroup;
    Ref<Text> resultTMP;
    Ref<Text> resultShadowTMP;
    Ref<Image> resultBackgroundImage;
    std::vector<Ref<Image>> resultSideImages;                    // colored by the result
    std::vector<Ref<RectTransform>> resultSideRectTransforms;    // pulse
    std::vector<Ref<RectTransform>> resultShakingRectTransforms; // shown, shaken, hidden

    // The banner's two colors and the text's looks for a win and a loss.
    glm::vec4 yellowColor{1.0f, 0.8f, 0.2f, 1.0f};
    glm::vec4 blueColor{0.2f, 0.45f, 0.95f, 1.0f};
    std::shared_ptr<UiMaterial> winMaterial;
    std::shared_ptr<UiMaterial> loseMaterial;

    // The first handle the builder left unset, or empty when all are there.
    std::string_view Missing() const;
};

} // namespace pombel
