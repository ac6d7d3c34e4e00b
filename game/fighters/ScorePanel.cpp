/*
 * Shows one fighter's row through whichever widgets are set, and animates its layout. Awake has to
 * run before the first Reposition or Resize, because it builds the ids they use to stop their own
 * earlier tween. Moving and resizing have separate ids, so restarting one leaves the other
 * running.
 */
#include "game/fighters/ScorePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace pombel {

void ScorePanel::Awake() {
    const std::string instance = std::to_string(Object().CreationIndex());
    repositionID = RepositionPrefix + instance;
    resizeID = ResizePrefix + instance;
    SetScore(0);
}

void ScorePanel::SetName(const std::string& name) {
    if (nameText) nameText->SetText(name);
}

void ScorePanel::SetScore(int score) {
    if (scoreText) scoreText->SetText(std::to_string(score));
}

void ScorePanel::SetPlace(int place) {
    if (placementText) placementText->SetText(std::to_string(place) + ". ");
}

void ScorePanel::SetColor(const glm::vec4& color) {
    if (placementText) placementText->SetColor(color);
    if (nameText) nameText->SetColor(color);
}

void ScorePanel::Reposition(const glm::vec2& position) {
    if (!scorePanelRectTransform) return;
    // Otherwise the old slide would go on writing the position against the new one.
    Tweens(GetWorld()).Kill(repositionID);
    // Rows laid out in the order 1, 2, 3 end up as children 3, 2, 1, and later siblings are drawn
    // above.
    scorePanelRectTransform->GetTransform().SetAsFirstSibling();
    TweenAnchorPos(*scorePanelRectTransform, position, MoveSeconds).SetId(repositionID);
}

void ScorePanel::Resize(const glm::vec2& size) {
    if (!scorePanelRectTransform) return;
    Tweens(GetWorld()).Kill(resizeID);
    TweenSize(*scorePanelRectTransform, size, MoveSeconds).SetId(resizeID);
}

} // namespace pombel
