/*
 * Writes the saved values that keep first-start panels away from other tests.
 */
#include "tests/support/ReturningPlayer.h"

#include "engine/store/KeyValueStore.h"
#include "game/common/SavedKeys.h"
#include "game/menus/UIManager.h"
#include "game/progression/IdList.h"
#include "game/progression/ResourceManager.h"

namespace pombel::test {

void MarkNamed(KeyValueStore& store) {
    store.SetInt(SavedKeys::PlayerNameChosen, 1);
}

void MarkFirstRewardCollected(World& world, KeyValueStore& store) {
    const ResourceManager* catalogue = ResourceManager::Instance(world);
    // Without a catalogue or any level reward there is nothing to mark.
    if (!catalogue || catalogue->battlePassByLevel.empty()) return;
    // Built from an empty list, so it replaces whatever was saved under this key.
    store.SetString(SavedKeys::UnlockedBattlePassItems,
                    IdList::Append("", catalogue->battlePassByLevel.front()));
    if (UIManager* menu = UIManager::Instance(world)) menu->unlockQueue.clear();
}

} // namespace pombel::test
