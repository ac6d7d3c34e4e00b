#pragma once

#include "engine/core/System.h"
#include "engine/platform/Window.h"

namespace pombel {

class World;

// Makes the device (window, input, links, network) reachable from
// components: GetWorld().GetSystem<Platform>(). The window is owned by the
// frame loop and outlives the world.
class Platform : public System {
public:
    explicit Platform(Window& window) : window(&window) {}

    Window& GetWindow() const { return *window; }
    Input& GetInput() const { return window->GetInput(); }

    // The world's platform, or null when none was attached.
    static Platform* Of(const World& world);

private:
    Window* window;
};

} // namespace pombel
