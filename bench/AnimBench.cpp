// The animation step of a round: six fighters running with the swing layer
// up (one- and two-handed) and the arena's monsters walking, all from the
// game's templates and controllers. One iteration is the animator system's
// update for one 1/60 s frame: transitions, clip sampling, blending, posing
// every bone, root motion and events. With "seen" every rig is in a
// camera's view (a window's worst case); without, the monsters' rigs wait
// unposed, as in a headless round.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "scenes/prefabs/FighterPrefabs.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int SwingLayer = 1;
constexpr float ArenaHalf = 25.0f;
constexpr int WarmUpFrames = 30;

std::unique_ptr<World> MakeArena(int fighters, int monsters, bool seen) {
    auto world = std::make_unique<World>(7);
    RegisterPrefabs(*world);
    PrefabRegistry& prefabs = Prefabs(*world);
    const auto spot = [&] {
        return glm::vec3(world->random.Range(-ArenaHalf, ArenaHalf), 0.0f,
                         world->random.Range(-ArenaHalf, ArenaHalf));
    };
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < fighters; ++i) {
        const Ref<SceneObject> fighter =
            prefabs.Instantiate(*world, PrefabId::Fighter, spot(), upright);
        Animator& animator =
            *fighter->GetTransform().Find(FighterPart::Model)->Object().GetComponent<Animator>();
        if (i % 2 == 1)
            animator.SetController(Controllers(*world).Get(ControllerName::FighterDualWield));
        animator.SetFloat("Forward", 1.0f);
        animator.SetFloat("Turn", 0.3f);
        animator.SetLayerWeight(SwingLayer, 1.0f);
        animator.Play("Attack", SwingLayer, 1.0f);
    }
    const char* kinds[] = {PrefabId::Slime, PrefabId::Ghost, PrefabId::Egglet};
    for (int i = 0; i < monsters; ++i) {
        const Ref<SceneObject> monster = prefabs.Instantiate(*world, kinds[i % 3], spot(), upright);
        Animator& animator = *monster->GetComponent<Animator>();
        animator.SetFloat("Forward", 0.5f + 0.5f * static_cast<float>(i % 2));
        animator.SetFloat("Turn", -0.2f);
    }
    for (int i = 0; i < WarmUpFrames; ++i)
        world->Step(Frame);
    // The benchmark steps the animators alone: the frame count stays put.
    if (seen) {
        for (const auto& object : world->Objects())
            object->MarkSeen(world->time.frameCount);
    }
    return world;
}

void BM_AnimationStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    const int monsters = static_cast<int>(state.range(1));
    auto world = MakeArena(fighters, monsters, state.range(2) != 0);
    AnimatorSystem& animation = *world->GetSystem<AnimatorSystem>();
    for (auto _ : state)
        animation.Update(*world);
    state.counters["animators"] = static_cast<double>(animation.Count());
    state.counters["perAnimator"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(animation.Count()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnimationStep)
    ->Args({6, 50, 1})
    ->Args({6, 600, 1})
    ->Args({6, 50, 0})
    ->ArgNames({"fighters", "monsters", "seen"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
