#include "game/arena/RoundArena.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"

namespace pombel {

void RoundArena::Awake() {
    World& world = GetWorld();
    const std::string saved = Store(world).GetString(SavedKeys::SelectedPlayLevel);
    // Only an arena: any other scene name (the round itself, the menu)
    // must never be added over the round.
    const bool known =
        std::find(playLevelNames.begin(), playLevelNames.end(), saved) != playLevelNames.end();
    playLevelName = known ? saved : fallbackPlayLevelName;
    if (!known)
        Log::Error("The saved arena \"{}\" ({}) is no arena's play scene; the round is played in "
                   "\"{}\".",
                   saved, SavedKeys::SelectedPlayLevel, fallbackPlayLevelName);
    // The menu's play flow loads the arena right after "Main": then it is
    // there (or on its way) already and must not come twice.
    if (!world.Scenes().IsOpenOrLoading(playLevelName))
        world.Scenes().Load(playLevelName, LoadMode::Additive);
}

} // namespace pombel
