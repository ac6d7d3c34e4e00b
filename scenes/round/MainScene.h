#pragma once

namespace pombel {

class Scene;
class SceneManager;

inline constexpr const char* MainSceneName = "Main";

// The round's base scene: the game-state objects, the arena's play scene
// added as it wakes (RoundArena), the follow camera, the in-round overlay
// (fade-in, countdown, timer, control hints, the scoreboard, the combo
// display and the results), the player's fighter (tag "Player") with its
// row on the live scoreboard, and the spawner with its pool of monsters.
void BuildMainScene(Scene& scene);
void RegisterMainScene(SceneManager& scenes);

} // namespace pombel
