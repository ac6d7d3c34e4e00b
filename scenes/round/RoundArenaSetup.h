#pragma once

namespace pombel {

class Scene;

// The round's arena: a RoundArena that adds the saved arena's play scene
// (any of the arenas, "Forest" when the saved name is none of them) as the
// round scene wakes.
void BuildRoundArena(Scene& scene);

} // namespace pombel
