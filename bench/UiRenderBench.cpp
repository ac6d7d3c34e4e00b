// Main-thread cost of the demo's menu panel, no display needed: the whole
// headless frame (step, collect, null renderer) with the panel shown and
// hidden, and the bridge turning the panel's draw list into batches alone.
// The window frame with the panel is BM_RenderDemoFrame (RenderBench.cpp).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldRender.h"
#include "engine/ui/UiSystem.h"
#include "engine/uirender/UiBridges.h"
#include "engine/uirender/UiRenderBridge.h"
#include "scenes/DemoScene.h"

namespace pombel {
namespace {

constexpr glm::ivec2 PhoneSize{1080, 1920};
constexpr float FrameStep = 1.0f / 60.0f;
constexpr int WarmUpFrames = 30;

struct DemoRun {
    explicit DemoRun(bool panel) : window(PhoneSize) {
        world.AddSystem<Platform>(window);
        InstallUiBridges(world); // as the runners do; without it nothing is drawn
        RegisterDemoScene(world.Scenes());
        world.Scenes().Load(DemoSceneName);
        if (!panel) world.Find(DemoPanelName)->SetActive(false);
        for (int i = 0; i < WarmUpFrames; ++i)
            Frame();
    }
    void Frame() {
        window.PollEvents();
        world.Step(FrameStep);
        RenderWorld(renderer, world, window.FramebufferSize());
    }

    NullWindow window;
    NullRenderer renderer;
    World world{1};
};

void BM_DemoFrameHeadless(benchmark::State& state) {
    DemoRun run(state.range(0) != 0);
    for (auto _ : state)
        run.Frame();
    const UiRenderBridge* bridge = run.world.GetSystem<UiRenderBridge>();
    state.counters["uiQuads"] = bridge ? bridge->Stats().quads : 0;
    state.counters["drawCalls"] = run.renderer.Stats().drawCalls;
}
BENCHMARK(BM_DemoFrameHeadless)->ArgName("panel")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UiBridgeSubmitDemoPanel(benchmark::State& state) {
    DemoRun run(true);
    UiRenderBridge& bridge = *run.world.GetSystem<UiRenderBridge>();
    const UiDrawList list = UiSystem::Of(run.world).DrawList();
    for (auto _ : state) {
        // A new frame each time, as the batches of one frame accumulate.
        ++run.world.time.frameCount;
        bridge.Submit(run.world, list);
        benchmark::DoNotOptimize(Graphics::Of(run.world).OverlayBatches().data());
    }
    state.counters["quads"] = bridge.Stats().quads;
    state.counters["commands"] = bridge.Stats().screenCommands + bridge.Stats().worldCommands;
}
BENCHMARK(BM_UiBridgeSubmitDemoPanel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
