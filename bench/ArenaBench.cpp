// Cost of the arenas: building a play scene (scenery, air, navigation mesh,
// spawn list), and a backdrop's frame in the real window at phone size.
// The window benchmark needs a display: run under
// xvfb-run -a -s "-screen 0 1280x2048x24".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRender.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaScenes.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {
namespace {

constexpr glm::ivec2 PhoneSize{1080, 1920};
constexpr float FrameStep = 1.0f / 60.0f;
constexpr int WarmUpFrames = 60;

void BM_ArenaPlaySceneBuild(benchmark::State& state) {
    Log::SetConsole(false);
    const char* arena = ArenaNames[static_cast<size_t>(state.range(0))];
    for (auto _ : state) {
        World world(7);
        RegisterArenaScenes(world.Scenes());
        world.Scenes().Load(arena);
        benchmark::DoNotOptimize(world.Objects().size());
    }
    state.SetLabel(arena);
}
BENCHMARK(BM_ArenaPlaySceneBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One window for the whole run, as the demo's frame benchmark keeps one.
GlfwWindow* ArenaBenchWindow() {
    static GlfwWindow window;
    static const bool opened = window.Create(
        {.title = "Pombel arena bench", .size = PhoneSize, .resizable = false, .vsync = false});
    return opened ? &window : nullptr;
}

void BM_ArenaBackdropFrame(benchmark::State& state) {
    const char* arena = ArenaNames[static_cast<size_t>(state.range(0))];
    state.SetLabel(arena);
    GlfwWindow* window = std::getenv("DISPLAY") ? ArenaBenchWindow() : nullptr;
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    Log::SetConsole(false);
    Renderer renderer(std::make_unique<GlRenderDevice>());
    World world(7);
    world.AddSystem<Platform>(*window);
    RegisterPrefabs(world);
    RegisterArenaScenes(world.Scenes());
    world.Scenes().Load(BackdropSceneName(arena));
    const glm::ivec2 size = window->FramebufferSize();
    for (int i = 0; i < WarmUpFrames; ++i) {
        world.Step(FrameStep);
        RenderWorld(renderer, world, size);
    }
    renderer.Device().Finish();
    for (auto _ : state) {
        world.Step(FrameStep);
        RenderWorld(renderer, world, size);
        renderer.Device().Finish();
    }
    state.counters["drawCalls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
}
BENCHMARK(BM_ArenaBackdropFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pombel
