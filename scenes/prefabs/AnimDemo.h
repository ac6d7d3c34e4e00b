#pragma once

namespace pombel {

class Scene;

// The animation demo: a sword fighter runs in circles on a grass island,
// swinging at slimes, ghosts and egglets that wander the navigation mesh
// among trees and rocks; a monster the blade touches pops and comes back
// elsewhere. A dual-wielding fighter swings on the spot and a stunned one
// shows the stars and the shield. Registers the templates it uses.
inline constexpr const char* AnimDemoSceneName = "AnimDemo";

void BuildAnimDemoScene(Scene& scene);

} // namespace pombel
