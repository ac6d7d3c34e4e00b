#pragma once

namespace pombel {

class Scene;
class Spawner;

// The round's spawner: the pool built from the three monster templates, the
// three power-up templates, the default intervals. It reads the arena's
// spawn list once the arena's play scene is in.
Spawner& BuildRoundSpawner(Scene& scene);

} // namespace pombel
