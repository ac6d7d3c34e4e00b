/*
 * Shows one achievement on widgets that may each be absent. Awake makes the panel transparent, so
 * it must run before SetNextAchievement, which makes it opaque and fills in the badge, texts and
 * bar. The counts are read at that call; later progress shows only after another.
 */
#include "game/progression/AchievementPanel.h"

#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/WidgetGroup.h"
#include "game/progression/Achievement.h"

namespace pombel {

void AchievementPanel::Awake() {
    if (WidgetGroup* group = GetComponent<WidgetGroup>()) group->SetAlpha(0.0f);
    if (blackAndWhiteMaterial) blackAndWhiteMaterial->SetFloat(StrengthProperty, 1.0f);
}

void AchievementPanel::SetNextAchievement(std::shared_ptr<const Achievement> achievement) {
    // A null leaves the panel as it was, hidden or showing an earlier achievement.
    if (!achievement) return;
    if (WidgetGroup* group = GetComponent<WidgetGroup>()) group->SetAlpha(1.0f);
    nextAchievement = std::move(achievement);
    const KeyValueStore& store = Store(GetWorld());
    if (backgroundImage) backgroundImage->SetSprite(nextAchievement->Image());
    const std::string text = nextAchievement->FormattedDescription(store);
    for (const Ref<Text>& label : {achievementBlackTMP, achievementYellowTMP}) {
        if (label) label->SetText(text);
    }
    if (fillImage) fillImage->SetFillAmount(nextAchievement->Progress(store));
}

} // namespace pombel
