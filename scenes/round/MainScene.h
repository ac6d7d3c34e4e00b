#pragma once

namespace pombel {

class Scene;
class SceneManager;

inline constexpr const char* MainSceneName = "Main";

// The round's base scene: the game-state objects, the follow camera and
// light, the meadow, the player's fighter (tag "Player") with its row on the
// live scoreboard, and the in-round overlay (fade-in,
// countdown, timer, control hints, the holders of the scoreboard, the combo
// and the results).
void BuildMainScene(Scene& scene);
void RegisterMainScene(SceneManager& scenes);

} // namespace pombel
