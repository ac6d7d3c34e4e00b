// The whole round as a headless run plays it once the arena is alive: the
// round scene with its arena, the overlay, the player's fighter and five
// stand-in fighters (until the bots land: fighters with a sword, swinging on
// their spots and asking the spawner for the closest monster every step as
// a bot does; chasers would keep the arena nearly empty), the spawner's pool
// and up to nine power-ups. Per frame once the pool is out, and whole rounds (start-up
// to time-out) per second; at 50 monsters, as the game has it, and at 500 to
// show how the cost grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include <glm/geometric.hpp>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/RunSetup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullWindow.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/WorldRender.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/Spawner.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/Equipment.h"
#include "game/fighters/EquipmentSlot.h"
#include "game/game_state/GameManager.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/round/MainScene.h"

namespace pombel {
namespace {

constexpr float FrameStep = 1.0f / 60.0f;
constexpr int CountdownFrames = 5 * 60;
constexpr int RoundFrames = 3902; // countdown, 60 s of round, the frames that end it
constexpr int StandIns = 5;
constexpr float StandInRing = 6.5f;
// The whole pool is out this long after the round starts (the game's 50
// come 0.3 s apart; a bigger pool comes faster so it is out in time).
constexpr float PoolOutSeconds = 15.0f;
constexpr float SettleSeconds = 20.0f;
constexpr const char* BenchSceneName = "BenchRound";

// Swings its sword on its spot and looks up its closest monster every step,
// as a bot will, without chasing it.
class StandIn : public Component {
public:
    void Start() override {
        if (Transform* model = GetTransform().Find(FighterPart::Model)) {
            if (Animator* animator = model->Object().GetComponent<Animator>()) {
                animator->SetLayerWeight(1, 1.0f);
                animator->Play("Attack", 1, 0.0f);
            }
        }
    }
    void FixedUpdate() override {
        if (Spawner* spawner = Spawner::Instance(GetWorld()))
            closest = spawner->FindClosestSpawnableWorldPosition(GetTransform());
    }

    Transform* closest = nullptr;
};

void AddStandIns(World& world) {
    for (int i = 0; i < StandIns; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(StandIns);
        const glm::vec3 at{StandInRing * std::sin(angle), 0.0f, StandInRing * std::cos(angle)};
        const Ref<SceneObject> body = Prefabs(world).Instantiate(
            world, PrefabId::Fighter, at, Transform::FromEuler({0.0f, glm::degrees(angle), 0.0f}));
        if (!body) continue;
        SceneObject& model = body->GetTransform().Find(FighterPart::Model)->Object();
        Equipment& equipment = model.AddComponent<Equipment>();
        equipment.FindAttachPoints();
        equipment.Equip(EquipmentSlot::RightHand, PrefabId::Sword);
        AddFighterRecord(*body, {.color = {0.3f, 0.6f, 1.0f, 1.0f}, .row = {}});
        body->AddComponent<StandIn>();
    }
}

std::filesystem::path BenchDataDir() {
    return std::filesystem::temp_directory_path() /
           ("pombel-population-bench-" + std::to_string(::getpid()));
}

struct PopulatedRound {
    NullWindow window;
    NullRenderer renderer;
    World world{7};

    explicit PopulatedRound(int monsters) {
        AppOptions options;
        options.headless = true;
        options.dataDir = BenchDataDir().string();
        world.AddSystem<Platform>(window);
        PrepareWorld(world, options);
        world.Scenes().Register(BenchSceneName, [monsters](Scene& scene) {
            World& w = scene.GetWorld();
            World::BuildScope build(w);
            BuildMainScene(scene);
            AddStandIns(w);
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
        world.Step(FrameStep);
        RenderWorld(renderer, world, window.FramebufferSize());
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
    PopulatedRound round(monsters);
    for (int i = 0; i < CountdownFrames + static_cast<int>(SettleSeconds / FrameStep); ++i)
        round.Frame();
    for (auto _ : state)
        round.Frame();
    state.counters["monsters_out"] = round.Out();
    state.counters["objects"] = static_cast<double>(round.world.Objects().size());
    RemoveBenchData();
}
// Fewer frames than are left of the round, so every one is a running round.
BENCHMARK(BM_PopulatedRoundFrame)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

// Whole rounds, from loading the scenes to the round's end.
void BM_PopulatedWholeRound(benchmark::State& state) {
    Log::SetConsole(false);
    const int monsters = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PopulatedRound round(monsters);
        for (int i = 0; i < RoundFrames; ++i)
            round.Frame();
        benchmark::DoNotOptimize(GameManager::GameStarted(round.world));
    }
    state.counters["rounds_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    RemoveBenchData();
}
BENCHMARK(BM_PopulatedWholeRound)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace pombel
