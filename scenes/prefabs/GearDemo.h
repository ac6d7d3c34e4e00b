#pragma once

namespace pombel {

class Scene;

// The gear demo: rows of fighters on the meadow, each dressed in one outfit
// of catalogue items (every item worn by someone), so every look can be
// judged beside its neighbours by slot and rarity. Registers the templates
// it uses and brings its own catalogue.
inline constexpr const char* GearDemoSceneName = "GearDemo";

void BuildGearDemoScene(Scene& scene);

} // namespace pombel
