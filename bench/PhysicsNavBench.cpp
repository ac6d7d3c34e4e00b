// The physics and navigation step of a round: fighters with swinging weapon
// triggers and attack probes, monsters wandering the navmesh with trigger
// bodies, kills sending monsters back to a pool and out again. Measures one
// frame (1/60 s) once the arena is busy, for growing numbers of monsters.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace pombel {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr float ArenaHalf = 25.0f;
constexpr float WanderRadius = 5.0f;
constexpr float ProbeRadius = 1.0f;
constexpr float ProbeReach = 2.0f;
constexpr float RespawnDelay = 0.3f;
constexpr float WarmUpSeconds = 2.0f;
constexpr int Fighters = 6;

// The obstacles spread out with the arena; their sizes stay.
NavMeshDef Arena(float half = ArenaHalf) {
    NavMeshDef def = NavMeshDef::Rectangle({-half, -half}, {half, half});
    const float s = half / ArenaHalf;
    def.obstacles = {NavObstacle::Box({-10 * s, 1, -10 * s}, {4, 2, 1}),
                     NavObstacle::Box({10 * s, 1, 10 * s}, {1, 2, 6}, 30.0f),
                     NavObstacle::Box({12 * s, 1, -8 * s}, {3, 2, 3}),
                     NavObstacle::Cylinder({-8 * s, 1, 9 * s}, 1.5f, 2.0f),
                     NavObstacle::Cylinder({0, 1, 0}, 2.0f, 2.0f)};
    return def;
}

glm::vec3 RandomSpot(World& world, float half) {
    return {world.random.Range(-half + 2, half - 2), 0.0f, world.random.Range(-half + 2, half - 2)};
}

// Brings killed monsters back after a while, as the spawner's pool does.
class Pool : public Component {
public:
    struct Waiting {
        Ref<SceneObject> monster;
        float due;
    };
    std::vector<Waiting> waiting;
    float clock = 0.0f;
    float arenaHalf = ArenaHalf;
    int kills = 0;

    void Update() override {
        clock += GetTime().deltaTime;
        for (auto& w : waiting) {
            if (w.due > clock || !w.monster) continue;
            w.monster->GetTransform().SetPosition(RandomSpot(GetWorld(), arenaHalf));
            w.monster->SetActive(true);
            w.monster = nullptr;
        }
        std::erase_if(waiting, [](const Waiting& w) { return !w.monster; });
    }
};

class Monster : public Component {
public:
    Pool* pool = nullptr;
    NavAgent* agent = nullptr;
    Rigidbody* body = nullptr;
    glm::vec3 home{0.0f};

    void OnEnable() override { home = GetTransform().Position(); }
    void Update() override {
        body->velocity = glm::vec3(0.0f);
        if (agent->RemainingDistance() < 0.1f) {
            const glm::vec2 c = GetWorld().random.InsideUnitCircle() * WanderRadius;
            agent->SetDestination(home + glm::vec3(c.x, 0.0f, c.y));
        }
    }
    void OnTriggerEnter(Collider& other) override {
        if (!other.Object().CompareTag("Weapon")) return;
        pool->waiting.push_back({Ref<SceneObject>(Object()), pool->clock + RespawnDelay});
        ++pool->kills;
        Object().SetActive(false);
    }
};

class Fighter : public Component {
public:
    Transform* weapon = nullptr;
    NavAgent* agent = nullptr; // bots only
    const std::vector<Monster*>* monsters = nullptr;
    Rigidbody* body = nullptr;
    LayerMask probe;
    float swing = 0.0f;
    float heading = 0.0f;
    int hits = 0;

    void FixedUpdate() override {
        // The attack animation carries the weapon in an arc in front.
        swing += GetTime().deltaTime * 4.0f;
        const float a = std::sin(swing) * glm::radians(80.0f);
        weapon->SetLocalPosition({1.2f * std::sin(a), 1.0f, 1.2f * std::cos(a)});
        const Transform& t = GetTransform();
        if (Physics(GetWorld())
                .SphereCast(t.Position(), ProbeRadius, t.Forward(), ProbeReach, probe))
            ++hits;
        if (!agent) {
            // The player runs in wide circles.
            heading += GetTime().deltaTime * 0.5f;
            const glm::vec3 dir{std::sin(heading), 0.0f, std::cos(heading)};
            GetTransform().LookAt(t.Position() + dir);
            body->velocity = dir * 5.0f;
        }
    }
    void Update() override {
        if (!agent) return;
        body->velocity = glm::vec3(0.0f);
        // Chase the closest monster, re-targeting every frame.
        const glm::vec3 me = GetTransform().Position();
        float best = INFINITY;
        glm::vec3 target = me;
        for (const Monster* m : *monsters) {
            if (!m->Object().ActiveInHierarchy()) continue;
            const glm::vec3 p = m->GetTransform().Position();
            const float d = glm::dot(p - me, p - me);
            if (d < best) {
                best = d;
                target = p;
            }
        }
        agent->SetDestination(target);
    }
};

struct Round {
    std::unique_ptr<World> world = std::make_unique<World>(7);
    std::vector<Monster*> monsters;
    std::vector<Fighter*> fighters;
    Pool* pool = nullptr;

    int ProbeHits() const {
        int hits = 0;
        for (const Fighter* f : fighters)
            hits += f->hits;
        return hits;
    }
};

std::unique_ptr<Round> MakeRound(int monsterCount, float half = ArenaHalf) {
    auto round = std::make_unique<Round>();
    World* world = round->world.get();
    PhysicsWorld& physics = Physics(*world);
    const int slimeLayer = physics.Layers().Define("Slime");
    const int characterLayer = physics.Layers().Define("Character");
    Navigation(*world).Build(Arena(half));
    Pool& pool = world->CreateObject("Spawner").AddComponent<Pool>();
    pool.arenaHalf = half;
    round->pool = &pool;

    for (int i = 0; i < Fighters; ++i) {
        SceneObject& f = world->CreateObject(i == 0 ? "Player" : "Bot");
        f.SetLayer(characterLayer);
        f.GetTransform().SetPosition(RandomSpot(*world, half));
        auto& rb = f.AddComponent<Rigidbody>();
        rb.freezeRotation = true;
        rb.useGravity = false;
        auto& capsule = f.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.center = {0, 1, 0};
        auto& volume = f.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 0.6f;
        volume.center = {0, 1, 0};
        SceneObject& w = world->CreateObject("Sword", &f.GetTransform());
        w.SetTag("Weapon");
        auto& blade = w.AddComponent<BoxCollider>();
        blade.isTrigger = true;
        blade.size = {0.15f, 0.15f, 1.0f};
        auto& fighter = f.AddComponent<Fighter>();
        fighter.weapon = &w.GetTransform();
        fighter.body = &rb;
        fighter.probe = physics.Layers().Mask({"Slime", "Character"});
        fighter.monsters = &round->monsters;
        round->fighters.push_back(&fighter);
        if (i > 0) {
            rb.isKinematic = true;
            fighter.agent = &f.AddComponent<NavAgent>();
            fighter.agent->speed = 5.0f;
        }
    }
    for (int i = 0; i < monsterCount; ++i) {
        SceneObject& m = world->CreateObject("Slime");
        m.SetLayer(slimeLayer);
        m.GetTransform().SetPosition(RandomSpot(*world, half));
        auto& rb = m.AddComponent<Rigidbody>();
        auto& trigger = m.AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.5f;
        trigger.center = {0, 0.5f, 0};
        auto& agent = m.AddComponent<NavAgent>();
        auto& monster = m.AddComponent<Monster>();
        monster.pool = &pool;
        monster.agent = &agent;
        monster.body = &rb;
        round->monsters.push_back(&monster);
    }
    for (int i = 0; i < static_cast<int>(WarmUpSeconds / Frame); ++i)
        world->Step(Frame);
    return round;
}

void Report(benchmark::State& state, const Round& round, int hitsBefore, int killsBefore) {
    World& world = *round.world;
    state.counters["monsters"] = static_cast<double>(state.range(0));
    state.counters["bodies"] = static_cast<double>(Physics(world).BodyCount());
    state.counters["probeHitsPerCall"] =
        benchmark::Counter(round.ProbeHits() - hitsBefore, benchmark::Counter::kAvgIterations);
    state.counters["killsPerCall"] =
        benchmark::Counter(round.pool->kills - killsBefore, benchmark::Counter::kAvgIterations);
}

// One whole frame: the components of the scene, one or two physics steps,
// the crowd.
void BM_PhysicsNavFrame(benchmark::State& state) {
    auto round = MakeRound(static_cast<int>(state.range(0)));
    World& world = *round->world;
    const int hits = round->ProbeHits();
    const int kills = round->pool->kills;
    for (auto _ : state)
        world.Step(Frame);
    Report(state, *round, hits, kills);
}

// The physics step alone (sync, Box2D, write-back, trigger delivery).
void BM_PhysicsStep(benchmark::State& state) {
    auto round = MakeRound(static_cast<int>(state.range(0)));
    World& world = *round->world;
    PhysicsWorld& physics = Physics(world);
    const int hits = round->ProbeHits();
    const int kills = round->pool->kills;
    for (auto _ : state)
        physics.FixedStep(world, world.time.fixedDeltaTime);
    Report(state, *round, hits, kills);
}

// The crowd update alone, agents moving their objects. Between updates, and
// outside the measured time, monsters that arrived pick a new spot as in a
// round, so the crowd stays as busy as the frame's (left alone it would come
// to rest, and a resting crowd costs less the sparser it is).
void BM_NavigationUpdate(benchmark::State& state) {
    auto round = MakeRound(static_cast<int>(state.range(0)));
    World& world = *round->world;
    NavigationSystem& navigation = Navigation(world);
    for (auto _ : state) {
        state.PauseTiming();
        for (Monster* m : round->monsters) {
            if (m->Object().ActiveInHierarchy()) m->Update();
        }
        state.ResumeTiming();
        navigation.Update(world);
    }
    state.counters["monsters"] = static_cast<double>(state.range(0));
}

// The same frame with the arena grown with the monsters, so that the crowd
// keeps the density of 50 in the 50 x 50 arena: what the number of things
// costs, apart from how crowded they are.
void BM_PhysicsNavFrameSameDensity(benchmark::State& state) {
    const int monsters = static_cast<int>(state.range(0));
    auto round = MakeRound(monsters, ArenaHalf * std::sqrt(monsters / 50.0f));
    World& world = *round->world;
    const int hits = round->ProbeHits();
    const int kills = round->pool->kills;
    for (auto _ : state)
        world.Step(Frame);
    Report(state, *round, hits, kills);
}

BENCHMARK(BM_PhysicsNavFrame)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsNavFrameSameDensity)
    ->Arg(50)
    ->Arg(200)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigationUpdate)->Arg(50)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

// The crowd's update with nobody in it: what an arena pays before its
// monsters come out.
void BM_EmptyCrowdUpdate(benchmark::State& state) {
    World world(7);
    NavigationSystem& navigation = Navigation(world);
    navigation.Build(Arena());
    world.time.BeginFrame(Frame);
    for (auto _ : state)
        navigation.Update(world);
    state.counters["capacity"] = navigation.CrowdCapacity();
}

BENCHMARK(BM_EmptyCrowdUpdate)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    const NavMeshDef def = Arena();
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Create(def));
    }
}

BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pombel
