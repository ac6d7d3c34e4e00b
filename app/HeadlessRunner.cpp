#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/RunSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldRender.h"
#include "scenes/SceneCatalog.h"

namespace pombel {

int RunHeadless(const AppOptions& options) {
    // Declared before the world: the platform system borrows it.
    NullWindow window;
    NullRenderer renderer;
    World world(options.seed);
    world.AddSystem<Platform>(window);
    if (!PrepareWorld(world, options)) return 1;

    const std::string scene = options.scene.empty() ? std::string(FirstSceneName) : options.scene;
    if (!world.Scenes().Load(scene)) {
        std::fprintf(stderr, "pombel: unknown scene '%s'\n", scene.c_str());
        return 2;
    }

    const int limit = options.frames >= 0 ? options.frames : HeadlessFrameLimit;
    int frames = 0;
    while (frames < limit && !world.QuitRequested()) {
        window.PollEvents();
        world.Step(HeadlessFrameStep);
        RenderWorld(renderer, world, window.FramebufferSize());
        ++frames;
    }
    if (options.frames < 0 && !world.QuitRequested()) {
        Log::Warning("Headless run stopped after {} frames without the game asking to quit.",
                     limit);
    }

    std::printf(
        "headless run: scene \"%s\", seed %llu, %d frames, %.2f s of game time, %zu objects\n",
        scene.c_str(), static_cast<unsigned long long>(options.seed), frames, world.time.time,
        world.Objects().size());
    return world.QuitRequested() ? world.QuitCode() : 0;
}

} // namespace pombel
