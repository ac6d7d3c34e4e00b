// Cost of the round scene as a headless run has it: start-up (folders,
// settings, saved game, templates, the scene built), the first frame of a
// first launch and the frame the round starts in (the frames that write the
// saved game), one frame of a running round, overlay and timer included, and
// one frame of its results.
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
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldRender.h"
#include "engine/store/StoreService.h"
#include "game/round_ui/InGameUIManager.h"
#include "scenes/round/MainScene.h"

namespace pombel {
namespace {

constexpr float FrameStep = 1.0f / 60.0f;
constexpr int CountdownFrames = 5 * 60;

std::filesystem::path BenchDataDir() {
    return std::filesystem::temp_directory_path() /
           ("pombel-round-bench-" + std::to_string(::getpid()));
}

struct Round {
    NullWindow window;
    NullRenderer renderer;
    World world{7};

    Round() {
        AppOptions options;
        options.headless = true;
        options.dataDir = BenchDataDir().string();
        world.AddSystem<Platform>(window);
        PrepareWorld(world, options);
        world.Scenes().Load(MainSceneName);
    }
    void Frame() {
        window.PollEvents();
        world.Step(FrameStep);
        RenderWorld(renderer, world, window.FramebufferSize());
    }
};

void BM_RoundStartUp(benchmark::State& state) {
    Log::SetConsole(false);
    for (auto _ : state) {
        Round round;
        benchmark::DoNotOptimize(round.world.Objects().size());
    }
}
BENCHMARK(BM_RoundStartUp)->Unit(benchmark::kMillisecond);

void RemoveBenchData() {
    std::error_code ignored;
    std::filesystem::remove_all(BenchDataDir(), ignored);
}

// A first launch: its first frame seeds the saved game and counts the launch.
void BM_RoundFirstFrameOfAFirstLaunch(benchmark::State& state) {
    Log::SetConsole(false);
    for (auto _ : state) {
        state.PauseTiming();
        RemoveBenchData();
        {
            Round round;
            state.ResumeTiming();
            round.Frame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    RemoveBenchData();
}
BENCHMARK(BM_RoundFirstFrameOfAFirstLaunch)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Frames a launch runs before the one its round starts in, found by
// replaying a launch once (the run is deterministic).
int FramesBeforeRoundStart() {
    Round probe;
    const KeyValueStore& store = Store(probe.world);
    const int before = store.GetInt("GamesCount");
    int frames = 0;
    while (store.GetInt("GamesCount") == before && frames < 2 * CountdownFrames) {
        probe.Frame();
        ++frames;
    }
    return frames - 1;
}

// The frame in which the countdown ends: the games count is raised and saved
// and the game-start event logged.
void BM_RoundStartFrame(benchmark::State& state) {
    Log::SetConsole(false);
    const int before = FramesBeforeRoundStart();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Round round;
            for (int i = 0; i < before; ++i)
                round.Frame();
            state.ResumeTiming();
            round.Frame();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    RemoveBenchData();
}
BENCHMARK(BM_RoundStartFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_RoundFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Round round;
    for (int i = 0; i < CountdownFrames + 1; ++i)
        round.Frame(); // the round is running
    for (auto _ : state)
        round.Frame();
    std::error_code ignored;
    std::filesystem::remove_all(BenchDataDir(), ignored);
}
// Fewer frames than the round lasts, so every measured frame is a running round.
BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The results after the timer ran out: banner, panel, counters and bar (the
// bots stand, the pop-ups and offers wait for nobody).
void BM_ResultsFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Round round;
    const InGameUIManager* overlay = InGameUIManager::Instance(round.world);
    while (overlay && !overlay->RoundEnded())
        round.Frame();
    for (auto _ : state)
        round.Frame();
    RemoveBenchData();
}
// The 9 s the results take up to the continue button, or less.
BENCHMARK(BM_ResultsFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace
} // namespace pombel
