// The whole round as a headless run plays it: the round scene with its
// arena, the overlay, the player's fighter and the five bots, the spawner's
// pool and up to nine power-ups. Per frame in a running round, and whole
// rounds (start-up to time-out) per second; as the game has it (50 monsters,
// 5 bots), and with 500 monsters and 30 bots to show how the cost grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include <glm/geometric.hpp>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/RunSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "game/arena/Spawner.h"
#include "game/fighters/Character.h"
#include "game/game_state/GameManager.h"
#include "scenes/round/BotFighter.h"
#include "scenes/round/MainScene.h"

namespace pombel {
namespace {

constexpr float FrameStep = 1.0f / 60.0f;
constexpr int CountdownFrames = 5 * 60;
constexpr int RoundFrames = 3902; // countdown, 60 s of round, the frames that end it
constexpr float ExtraBotRing = 8.0f;
// The round's own five bots; the big case brings the rest up to 30.
constexpr int RoundBots = 5;
// The whole pool is out this long after the round starts (the game's 50
// come 0.3 s apart; a bigger pool comes faster so it is out in time).
constexpr float PoolOutSeconds = 15.0f;
constexpr float SettleSeconds = 20.0f;
constexpr const char* BenchSceneName = "BenchRound";

// More bots than the round's five, on a wider ring, for the big arena.
void AddBots(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 at{ExtraBotRing * std::sin(angle), 0.0f, ExtraBotRing * std::cos(angle)};
        BotFighterDef def;
        def.position = at;
        def.botName = "ExtraBot" + std::to_string(i);
        BuildBotFighter(world, def);
    }
}

std::filesystem::path BenchDataDir() {
    return std::filesystem::temp_directory_path() /
           ("pombel-population-bench-" + std::to_string(::getpid()));
}

struct PopulatedRound {
    NullWindow window;
    World world{7};

    PopulatedRound(int monsters, int bots) {
        AppOptions options;
        options.headless = true; // as a headless run sets the world up: nothing drawn
        options.dataDir = BenchDataDir().string();
        world.AddSystem<Platform>(window);
        PrepareWorld(world, options);
        world.Scenes().Register(BenchSceneName, [monsters, bots](Scene& scene) {
            World& w = scene.GetWorld();
            World::BuildScope build(w);
            BuildMainScene(scene);
            AddBots(w, bots - RoundBots);
            // Found before it wakes: the pool is made at its creation.
            if (Spawner* spawner = w.FindObjectOfType<Spawner>()) {
                spawner->poolSize = monsters;
                spawner->timer = PoolOutSeconds / static_cast<float>(monsters);
            }
        });
        world.Scenes().Load(BenchSceneName);
    }
    void Frame() {
        window.PollEvents();
        world.Step(FrameStep); // a headless run draws nothing
    }
    int Out() const {
        const Spawner* spawner = Spawner::Instance(const_cast<World&>(world));
        return spawner ? spawner->spawnablesCount : 0;
    }
};

void RemoveBenchData() {
    std::error_code ignored;
    std::filesystem::remove_all(BenchDataDir(), ignored);
}

// One frame of a running round with the pool out and the fighters busy.
void BM_PopulatedRoundFrame(benchmark::State& state) {
    Log::SetConsole(false);
    const int monsters = static_cast<int>(state.range(0));
    PopulatedRound round(monsters, static_cast<int>(state.range(1)));
    for (int i = 0; i < CountdownFrames + static_cast<int>(SettleSeconds / FrameStep); ++i)
        round.Frame();
    for (auto _ : state)
        round.Frame();
    state.counters["monsters_out"] = round.Out();
    state.counters["fighters"] =
        static_cast<double>(round.world.FindObjectsOfType<Character>().size());
    state.counters["objects"] = static_cast<double>(round.world.Objects().size());
    RemoveBenchData();
}
// Fewer frames than are left of the round, so every one is a running round.
BENCHMARK(BM_PopulatedRoundFrame)
    ->Args({50, RoundBots})
    ->Args({500, 30})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

// Whole rounds, from loading the scenes to the round's end.
void BM_PopulatedWholeRound(benchmark::State& state) {
    Log::SetConsole(false);
    const int monsters = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PopulatedRound round(monsters, static_cast<int>(state.range(1)));
        for (int i = 0; i < RoundFrames; ++i)
            round.Frame();
        benchmark::DoNotOptimize(GameManager::GameStarted(round.world));
    }
    state.counters["rounds_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    RemoveBenchData();
}
BENCHMARK(BM_PopulatedWholeRound)
    ->Args({50, RoundBots})
    ->Args({500, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
} // namespace pombel
