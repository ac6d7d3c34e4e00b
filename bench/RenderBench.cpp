// Frame time of the demo scene in the real window at phone resolution.
// Needs a display: run under xvfb-run -a -s "-screen 0 1280x2048x24".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/GlfwWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRender.h"
#include "scenes/DemoScene.h"

namespace pombel {
namespace {

constexpr glm::ivec2 PhoneSize{1080, 1920};
constexpr float FrameStep = 1.0f / 60.0f;
constexpr int WarmUpFrames = 30;

// One window for the whole run: closing the last client makes the virtual
// X server reset, and the next benchmark run would find no display.
GlfwWindow* BenchWindow() {
    static GlfwWindow window;
    static const bool opened = window.Create(
        {.title = "Pombel bench", .size = PhoneSize, .resizable = false, .vsync = false});
    return opened ? &window : nullptr;
}

void BM_RenderDemoFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    GlfwWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("cannot open a window");
        return;
    }
    Renderer renderer(std::make_unique<GlRenderDevice>());
    World world(1);
    world.AddSystem<Platform>(*window);
    RegisterDemoScene(world.Scenes());
    world.Scenes().Load(DemoSceneName);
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
    state.counters["width"] = size.x;
    state.counters["height"] = size.y;
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pombel
