#pragma once

namespace pombel {

class SceneManager;

// The scene a run starts in when none is named: the menu.
inline constexpr const char* FirstSceneName = "Menu";

// Registers every scene of the game with the scene manager.
void RegisterScenes(SceneManager& scenes);

} // namespace pombel
