/*
 * Sets up headless worlds for UI tests: one font shared by the whole run, and a world whose window
 * is polled before each step, with a canvas made on first use.
 */
#include "tests/engine/uirender/UiRenderTestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/uirender/UiBridges.h"
#include "tests/support/TestWorld.h"

namespace pombel::test {

std::shared_ptr<Font> GameFont() {
    // The font outlives the world that loaded it.
    static const std::shared_ptr<Font> font = [] {
        World world;
        return DefaultFont(world);
    }();
    return font;
}

DeviceWorld::DeviceWorld(glm::ivec2 windowSize) : window(windowSize) {
    world.AddSystem<Platform>(window);
    InstallUiBridges(world); // as the runners do
}

void DeviceWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        window.PollEvents();
        world.Step(FrameStep);
    }
}

RectTransform& DeviceWorld::Canvas() {
    if (!canvas) {
        SceneObject& object = world.CreateObject("Canvas");
        // Qualified, since plain Canvas names the method here.
        object.AddComponent<pombel::Canvas>();
        canvas = &object.AddComponent<RectTransform>();
    }
    return *canvas;
}

} // namespace pombel::test
