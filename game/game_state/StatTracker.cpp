/*
 * Keeps the best combo and the win counts in the store, so they outlast the round. Start loads the
 * saved best and must run before ComboUpdate, which would otherwise compare with 0 and overwrite a
 * higher record.
 */
#include "game/game_state/StatTracker.h"

#include "engine/core/InstanceRegistry.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/ComboState.h"

namespace pombel {

StatTracker* StatTracker::Instance(World& world) {
    return InstanceOf<StatTracker>(world);
}

void StatTracker::Awake() {
    Instances(GetWorld()).Set(*this);
}

void StatTracker::Start() {
    maxCombo = Store(GetWorld()).GetInt(SavedKeys::MaxCombo);
}

void StatTracker::ComboUpdate(const ComboState& state) {
    if (state.Count <= maxCombo) return;
    maxCombo = state.Count;
    Store(GetWorld()).SetInt(SavedKeys::MaxCombo, maxCombo);
}

std::string StatTracker::WinsKey(World& world) {
    return std::string(SavedKeys::WinsPrefix) +
           Store(world).GetString(SavedKeys::SelectedPlayLevel);
}

void StatTracker::PlacedFirst() {
    KeyValueStore& store = Store(GetWorld());
    // The key is built when the win is counted, so the saved arena must still be the one played.
    const std::string key = WinsKey(GetWorld());
    store.SetInt(key, store.GetInt(key) + 1);
}

} // namespace pombel
