// Cost of the menu scene as a headless run has it: building it (every
// screen, the counters, the chooser's panels) in a prepared world, and one
// frame of the settled menu over its arena backdrop.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "app/AppOptions.h"
#include "app/RunSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/IconSnapshots.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldRender.h"
#include "scenes/menu/MenuScene.h"

namespace pombel {
namespace {

constexpr float FrameStep = 1.0f / 60.0f;
constexpr int SettleFrames = 3 * 60;

std::filesystem::path BenchDataDir() {
    return std::filesystem::temp_directory_path() /
           ("pombel-menu-bench-" + std::to_string(::getpid()));
}

struct Menu {
    NullWindow window;
    NullRenderer renderer;
    World world{7};

    Menu() {
        AppOptions options;
        options.headless = true;
        options.dataDir = BenchDataDir().string();
        world.AddSystem<Platform>(window);
        PrepareWorld(world, options);
        IconSnapshots::Of(world).SetEnabled(false);
    }
    void Frame() {
        window.PollEvents();
        world.Step(FrameStep);
        RenderWorld(renderer, world, window.FramebufferSize());
    }
};

void BM_MenuSceneBuild(benchmark::State& state) {
    Log::SetConsole(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Menu menu;
            state.ResumeTiming();
            menu.world.Scenes().Load(MenuSceneName);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove_all(BenchDataDir(), ignored);
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

// The settled main menu over the Forest backdrop: its wandering monsters,
// the drifting camera, the interface and the back key's check.
void BM_MenuFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Menu menu;
    menu.world.Scenes().Load(MenuSceneName);
    for (int i = 0; i < SettleFrames; ++i)
        menu.Frame();
    for (auto _ : state)
        menu.Frame();
    std::error_code ignored;
    std::filesystem::remove_all(BenchDataDir(), ignored);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
