#pragma once

namespace pombel {

class Scene;
class SceneManager;

inline constexpr const char* DemoSceneName = "Demo";

// A small sunny arena that shows the renderer: lit ground, trees, rocks, a
// fighter, slimes, a spinning star with sparkles, fog and blob shadows,
// seen from above at 45 degrees.
void BuildDemoScene(Scene& scene);
// Registers BuildDemoScene under DemoSceneName.
void RegisterDemoScene(SceneManager& scenes);

} // namespace pombel
