#pragma once

#include <string>

#include "engine/core/System.h"

namespace pombel {

class World;

// What the arena chooser remembers beyond its menu scene: the backdrop it
// loaded last. Held by the world, so it survives scene loads (a round still
// names the backdrop chosen in the menu) while a fresh world starts empty.
class LevelSelection : public System {
public:
    std::string loadedSceneName{};

    // The world's selection, made on first use.
    static LevelSelection& Of(World& world);
};

} // namespace pombel
