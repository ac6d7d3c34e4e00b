/*
 * Decides on waking whether the rating prompt stays, from the saved games count and rating, and
 * otherwise destroys its object.
 */
#include "game/outreach/ReviewPanel.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

bool ReviewPanel::IsDue(int gamesCount, bool rated) {
    // 0 % 4 is 0, so a count of zero needs its own test; 4 and 8 are due, 5 is not.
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
}

} // namespace pombel
