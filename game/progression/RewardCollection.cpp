/*
 * Turns a reward into store changes: the collected mark and the grant are staged in one batch,
 * which is applied once before the analytics event goes out. The reward's type picks who stages
 * the grant, GameManager for currency or the unlocker for gear.
 */
#include "game/progression/RewardCollection.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/GameManager.h"
#include "game/progression/BattlePassSO.h"
#include "game/progression/GearUnlocker.h"
#include "game/progression/IdList.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel::RewardCollection {

void Collect(World& world, const BattlePassSO& reward, GearUnlocker* gear) {
    KeyValueStore& store = Store(world);
    StoreBatch batch;
    // The new id is added to the list as the store holds it now, so nothing staged elsewhere is
    // seen here.
    batch.SetString(SavedKeys::UnlockedBattlePassItems,
                    IdList::Append(store.GetString(SavedKeys::UnlockedBattlePassItems), reward.id));
    switch (reward.type) {
    case BattlePassItemType::Gutos:
        GameManager::AddCoins(world, reward.amount, batch);
        break;
    case BattlePassItemType::Crowns:
        GameManager::AddCrowns(world, reward.amount, batch);
        break;
    case BattlePassItemType::Gear:
        if (gear) {
            gear->StageUnlock(reward.itemId, batch);
        } else {
            Log::Error("Battle pass reward {}: nobody keeps the gear here; {} is not unlocked",
                       reward.id, reward.itemId);
        }
        break;
    }
    // Must follow the switch: a grant staged after this point would not be saved with the id.
    store.Apply(batch);
    // Logged once the reward is saved.
    if (AdsManager* ads = AdsManager::Instance(world))
        ads->LogFBEvent(AnalyticsEvents::MobileLevelAchieved(reward.id));
}

} // namespace pombel::RewardCollection
