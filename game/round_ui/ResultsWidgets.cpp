/*
 * Checks that the widgets the results screen depends on are connected, and reports the first one
 * that is not. Each handle is paired with its field name in a table, and the search stops at the
 * first empty entry. The overlay asks once while preparing the results and shows none if a name
 * comes back, so its later steps can use the listed widgets without testing them.
 */
#include "game/round_ui/ResultsWidgets.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

// Returns an empty view when every listed handle is set. The lists of side and shaking banner
// pieces are not part of the check; the code that animates them skips empty entries itself.
std::string_view ResultsWidgets::Missing() const {
    // The names are string literals, so the returned view stays valid after this local table is
    // gone.
    const std::pair<bool, std::string_view> handles[] = {
        {bool(endCanvasGameobject), "endCanvasGameobject"},
        {bool(endCanvasGroup), "endCanvasGroup"},
        {bool(endPanelGameobject), "endPanelGameobject"},
        {bool(endPanelRectTransform), "endPanelRectTransform"},
        {bool(levelRectTransform), "levelRectTransform"},
        {bool(levelTMP), "levelTMP"},
        {bool(levelSlider), "levelSlider"},
        {bool(experienceTMP), "experienceTMP"},
        {bool(levelUpGameobject), "levelUpGameobject"},
        {bool(levelUpRectTransform), "levelUpRectTransform"},
        {bool(levelUpTMP), "levelUpTMP"},
        {bool(battlePassGameobject), "battlePassGameobject"},
        {bool(battlePassLevelTMP), "battlePassLevelTMP"},
        {bool(battlePassIconImage), "battlePassIconImage"},
        {bool(rewardGutosGameobject), "rewardGutosGameobject"},
        {bool(rewardGutosTMP), "rewardGutosTMP"},
        {bool(rewardExperienceGameobject), "rewardExperienceGameobject"},
        {bool(rewardExperienceTMP), "rewardExperienceTMP"},
        {bool(rewardCrownsGameobject), "rewardCrownsGameobject"},
        {bool(rewardCrownsTMP), "rewardCrownsTMP"},
        {bool(doubleGutosCanvasGroup), "doubleGutosCanvasGroup"},
        {bool(videoButtonGameobject), "videoButtonGameobject"},
        {bool(videoBonusGutosTMP), "videoBonusGutosTMP"},
        {bool(continueButton), "continueButton"},
        {bool(continueButtonCanvasGroup), "continueButtonCanvasGroup"},
        {bool(unlockGameobject), "unlockGameobject"},
        {bool(unlockBackgroundImage), "unlockBackgroundImage"},
        {bool(unlockPopupRectTransform), "unlockPopupRectTransform"},
        {bool(unlockTypeTMP), "unlockTypeTMP"},
        {bool(unlockInfoTMP), "unlockInfoTMP"},
        {bool(unlockIconImage), "unlockIconImage"},
        {bool(equipButtonGameobject), "equipButtonGameobject"},
        {bool(equipButtonRectTransform), "equipButtonRectTransform"},
        {bool(okButtonRectTransform), "okButtonRectTransform"},
        {bool(resultGameobject), "resultGameobject"},
        {bool(resultCanvasGroup), "resultCanvasGroup"},
        {bool(resultTMP), "resultTMP"},
        {bool(resultShadowTMP), "resultShadowTMP"},
        {bool(resultBackgroundImage), "resultBackgroundImage"},
    };
    // Table order decides which name is reported: if levelTMP and resultTMP are both empty, only
    // levelTMP is named.
    for (const auto& [present, name] : handles) {
        if (!present) return name;
    }
    return {};
}

} // namespace pombel
