/*
 * Creates the object whose RoundArena adds the play scene, giving it the names in ArenaNames to
 * accept and Forest to fall back on.
 */
#include "scenes/round/RoundArenaSetup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/arena/RoundArena.h"
#include "scenes/arena/ArenaCatalog.h"

namespace pombel {

void BuildRoundArena(Scene& scene) {
    RoundArena& arena = scene.CreateObject("RoundArena").AddComponent<RoundArena>();
    arena.playLevelNames.assign(ArenaNames.begin(), ArenaNames.end());
    arena.fallbackPlayLevelName = ArenaName::Forest;
}

} // namespace pombel
