/*
 * Decides whether the rating prompt stays, shows the chosen stars and records the rating. Awake
 * checks the store and either destroys the object or starts with no star lit; SetStars holds the
 * count that Submit later saves, logs and compares with the store-page threshold.
 */
#include "game/outreach/ReviewPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/outreach/Star.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

// 0 % 4 is 0 too, so a count of 0 needs its own test; 4 and 8 are due, 6 is not.
bool ReviewPanel::IsDue(int gamesCount, bool rated) {
    return gamesCount != 0 && !rated && gamesCount % GamesBetweenPrompts == 0;
}

void ReviewPanel::Awake() {
    const KeyValueStore& store = Store(GetWorld());
    if (!IsDue(store.GetInt(SavedKeys::GamesCount), store.HasKey(SavedKeys::ReviewRating))) {
        Object().Destroy();
        return;
    }
    if (AdsManager* ads = AdsManager::Instance(GetWorld()))
        ads->LogFBEvent(AnalyticsEvents::RateShown());
    SetStars(0);
}

void ReviewPanel::SetStars(int count) {
    starCount = count;
    // All go out first, so going from 5 to 2 leaves no old star lit; a count beyond the list
    // lights just the stars there are.
    for (const Ref<Star>& star : stars) {
        if (star) star->SetOn(false);
    }
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->SetOn(true);
    }
}

void ReviewPanel::Submit() {
    World& world = GetWorld();
    // Saved whatever the count; having the key at all is what stops later prompts.
    Store(world).SetInt(SavedKeys::ReviewRating, starCount);
    if (starCount >= FewestStarsForTheStore) {
        const std::string link = Config(world).settings.GetString(StoreLinkSetting);
        const Platform* platform = Platform::Of(world);
        if (link.empty()) {
            Log::Warning("No store page is set (\"{}\"); the rating is kept", StoreLinkSetting);
        } else if (platform) {
            platform->GetWindow().OpenLink(link);
        }
    }
    if (AdsManager* ads = AdsManager::Instance(world))
        ads->LogFBEvent(AnalyticsEvents::Rate(starCount));
}

} // namespace pombel
