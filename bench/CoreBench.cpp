// Lookups by type in a busy world: 10,000 components on 2,000 objects, as
// the frame's render collection and the round's receivers ask for them.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace pombel {
namespace {

constexpr int Objects = 2000;
constexpr int ComponentsPerObject = 5;
constexpr int RareEvery = 200;     // 10 in the world, like the cameras
constexpr int ListenerEvery = 20;  // 100, like the round's receivers
constexpr int ChurnPerFrame = 100; // components added and destroyed each frame
constexpr float Frame = 1.0f / 60.0f;

class Body : public Component {};
class Look : public Component {};
class Sound : public Component {};
class Tag : public Component {};
class Rare : public Component {};
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Heard() = 0;
};
class Ears : public Component, public Listener {
public:
    void Heard() override {}
};
class Spark : public Component {};

std::unique_ptr<World> MakeWorld() {
    auto world = std::make_unique<World>(3);
    for (int i = 0; i < Objects; ++i) {
        SceneObject& o = world->CreateObject("Thing");
        o.AddComponent<Body>();
        o.AddComponent<Look>();
        o.AddComponent<Sound>();
        if (i % RareEvery == 0) {
            o.AddComponent<Rare>();
        } else if (i % ListenerEvery == 0) {
            o.AddComponent<Ears>();
        } else {
            o.AddComponent<Tag>();
        }
        o.AddComponent<Spark>();
    }
    world->Step(Frame);
    return world;
}

template <typename T> void BM_FindObjectsOfType(benchmark::State& state) {
    auto world = MakeWorld();
    size_t found = 0;
    for (auto _ : state) {
        const auto list = world->FindObjectsOfType<T>();
        found = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["components"] = Objects * ComponentsPerObject;
}
BENCHMARK(BM_FindObjectsOfType<Rare>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectsOfType<Ears>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectsOfType<Listener>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectsOfType<Body>)->Unit(benchmark::kMicrosecond);

void BM_FindObjectOfType(benchmark::State& state) {
    auto world = MakeWorld();
    for (auto _ : state)
        benchmark::DoNotOptimize(world->FindObjectOfType<Listener>());
}
BENCHMARK(BM_FindObjectOfType)->Unit(benchmark::kMicrosecond);

// What a frame's render collection asks: three kinds, two of them rare.
void BM_FrameQueries(benchmark::State& state) {
    auto world = MakeWorld();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world->FindObjectsOfType<Rare>().size());
        benchmark::DoNotOptimize(world->FindObjectsOfType<Look>().size());
        benchmark::DoNotOptimize(world->FindObjectsOfType<Ears>().size());
    }
}
BENCHMARK(BM_FrameQueries)->Unit(benchmark::kMicrosecond);

// Frames in which components come and go while three kinds are queried:
// the cost of keeping the lookups current.
void BM_ChurnFrame(benchmark::State& state) {
    auto world = MakeWorld();
    std::vector<SceneObject*> things;
    for (const auto& o : world->Objects())
        things.push_back(o.get());
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < ChurnPerFrame; ++i) {
            SceneObject& o = *things[next++ % things.size()];
            o.AddComponent<Spark>().Destroy();
            o.AddComponent<Ears>().Destroy();
        }
        benchmark::DoNotOptimize(world->FindObjectsOfType<Rare>().size());
        benchmark::DoNotOptimize(world->FindObjectsOfType<Look>().size());
        benchmark::DoNotOptimize(world->FindObjectsOfType<Listener>().size());
        world->Step(Frame);
    }
}
BENCHMARK(BM_ChurnFrame)->Unit(benchmark::kMicrosecond);

// GetComponent on objects of five components, the last one asked for.
void BM_GetComponent(benchmark::State& state) {
    auto world = MakeWorld();
    std::vector<SceneObject*> things;
    for (const auto& o : world->Objects())
        things.push_back(o.get());
    for (auto _ : state) {
        for (SceneObject* o : things)
            benchmark::DoNotOptimize(o->GetComponent<Spark>());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(things.size()));
}
BENCHMARK(BM_GetComponent)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
