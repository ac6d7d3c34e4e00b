/*
 * Shows one arena's state in the chooser, open or locked, when the panel awakes. Awake asks
 * IsOpen, then sets the button, overlays and picture to match; for a locked arena that is next in
 * line it also fills in the progress bar and its text. Afterwards only the selection mark changes,
 * through SetSelected.
 */
#include "game/menus/LevelPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"
#include "game/menus/ArenaAchievement.h"

namespace pombel {

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, or the search would keep matching.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

// "Win {0}/{1}" with 3 and 10 becomes "Win 3/10".
std::string LevelPanel::FormatProgress(const std::string& description, int current, int required) {
    std::string text = description;
    ReplaceAll(text, "{0}", std::to_string(current));
    ReplaceAll(text, "{1}", std::to_string(required));
    return text;
}

bool LevelPanel::IsOpen() const {
    return !achievement || achievement->IsComplete();
}

void LevelPanel::Awake() {
    if (IsOpen()) {
        if (levelButton) levelButton->SetInteractable(true);
        SetShown(progressGameobject, false);
        SetShown(lockGameobject, false);
        SetShown(selectionGameobject, false);
        if (backgroundImage) {
            backgroundImage->SetColor(glm::vec4(1.0f));
            // Clears the greyscale material, so the picture shows in its own colours.
            backgroundImage->SetMaterial(nullptr);
        }
        if (levelName == Store(GetWorld()).GetString(SavedKeys::SelectedLevel))
            SetShown(selectionGameobject, true);
        return;
    }
    if (levelButton) levelButton->SetInteractable(false);
    // The achievement cannot be null here, because IsOpen returns true without one.
    const bool next = achievement->ArePrerequisitesComplete();
    SetShown(progressGameobject, next);
    SetShown(lockGameobject, true);
    SetShown(selectionGameobject, false);
    if (backgroundImage) {
        backgroundImage->SetMaterial(blackAndWhiteMaterial);
        backgroundImage->SetColor(lockedBackgroundTint);
    }
    // Progress stays hidden in this case, so its bar and labels are left unfilled.
    if (!next) return;
    if (fillImage) fillImage->SetFillAmount(achievement->Progress());
    const std::string text = FormatProgress(achievement->Description(), achievement->CurrentCount(),
                                            achievement->RequiredCount());
    // Both labels carry the same text; the black one is the yellow one's shadow.
    for (const Ref<Text>& label : {achievementBlackTMP, achievementYellowTMP}) {
        if (label) label->SetText(text);
    }
}

void LevelPanel::SetSelected(bool active) {
    SetShown(selectionGameobject, active);
}

} // namespace pombel
