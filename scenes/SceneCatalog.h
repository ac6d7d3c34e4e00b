#pragma once

namespace pombel {

class SceneManager;

// Registers every scene of the game with the scene manager.
void RegisterScenes(SceneManager& scenes);

} // namespace pombel
