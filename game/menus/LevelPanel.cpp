/*
 * Puts an arena panel into its open or locked look by asking the store whether its achievement is
 * complete. Awake reads the store and does not watch it, so progress saved later shows when Awake
 * runs again. SetSelected then switches just the selection object and leaves the lock, the picture
 * and the button alone.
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
#include "game/progression/Achievement.h"

namespace pombel {

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

std::string LevelPanel::FormatProgress(const std::string& description, int current, int required) {
    return Achievement::Format(description, current, required);
}

bool LevelPanel::IsOpen() const {
    // A null achievement answers true before the store is asked, so code that runs after a false
    // result can use the pointer.
    return !achievement || achievement->IsComplete(Store(GetWorld()));
}

void LevelPanel::Awake() {
    if (IsOpen()) {
        if (levelButton) levelButton->SetInteractable(true);
        SetShown(progressGameobject, false);
        SetShown(lockGameobject, false);
        SetShown(selectionGameobject, false);
        if (backgroundImage) {
            backgroundImage->SetColor(glm::vec4(1.0f));
            backgroundImage->SetMaterial(nullptr);
        }
        if (levelName == Store(GetWorld()).GetString(SavedKeys::SelectedLevel))
            SetShown(selectionGameobject, true);
        return;
    }
    if (levelButton) levelButton->SetInteractable(false);
    const KeyValueStore& store = Store(GetWorld());
    const bool next = achievement->ArePrerequisitesComplete(store);
    SetShown(progressGameobject, next);
    SetShown(lockGameobject, true);
    SetShown(selectionGameobject, false);
    if (backgroundImage) {
        backgroundImage->SetMaterial(blackAndWhiteMaterial);
        backgroundImage->SetColor(lockedBackgroundTint);
    }
    // With prerequisites unfinished the progress object is off, so its bar and labels are left as
    // they were.
    if (!next) return;
    if (fillImage) fillImage->SetFillAmount(achievement->Progress(store));
    const std::string text = achievement->FormattedDescription(store);
    // The two labels form one text with its shadow, so they must get the same string.
    for (const Ref<Text>& label : {achievementBlackTMP, achievementYellowTMP}) {
        if (label) label->SetText(text);
    }
}

void LevelPanel::SetSelected(bool active) {
    SetShown(selectionGameobject, active);
}

} // namespace pombel
