#pragma once

#include <string_view>

namespace pombel {

class Scene;
class SceneManager;

// The arena's play scene, loaded over the round's base scene: the scenery,
// its air, its navigation mesh, the fence round it, its SceneSettings
// (which make it the active scene) and its spawn list (ArenaSpawnList). It
// holds no camera and no game state; the base scene brings those.
void BuildArenaPlayScene(Scene& scene, std::string_view arena);

// The arena behind the menu: the same scenery and air, its own main camera
// drifting round the arena, and a few monsters wandering for life.
void BuildArenaBackdropScene(Scene& scene, std::string_view arena);

// "Forest", "Forest (Menu)" and the same for every arena.
void RegisterArenaScenes(SceneManager& scenes);

} // namespace pombel
