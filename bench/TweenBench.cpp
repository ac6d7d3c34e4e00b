#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace pombel {
namespace {

constexpr float FrameStep = 1.0f / 60.0f;

// 10,000 running tweens, half floats and half vec3 positions, each with a
// getter and setter into plain arrays (the usual property-tween shape),
// endless yoyo so that none ends while measured. One iteration is one frame.
void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int floats = count / 2;
    const int vectors = count - floats;
    std::vector<float> alphas(static_cast<size_t>(floats), 0.0f);
    std::vector<glm::vec3> positions(static_cast<size_t>(vectors), glm::vec3(0.0f));

    TweenManager tweens;
    for (int i = 0; i < floats; ++i) {
        float* alpha = &alphas[static_cast<size_t>(i)];
        tweens
            .To([alpha] { return *alpha; }, [alpha](const float& v) { *alpha = v; }, 1.0f,
                0.5f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(EndlessLoops, LoopType::Yoyo);
    }
    for (int i = 0; i < vectors; ++i) {
        glm::vec3* position = &positions[static_cast<size_t>(i)];
        tweens
            .To<glm::vec3>([position] { return *position; },
                           [position](const glm::vec3& v) { *position = v; }, {1, 2, 3},
                           0.5f + 0.001f * static_cast<float>(i % 500))
            .SetEase(Ease::OutBack)
            .SetLoops(EndlessLoops, LoopType::Yoyo);
    }
    tweens.Advance(FrameStep, FrameStep); // start them all: start values are read once

    for (auto _ : state) {
        tweens.Advance(FrameStep, FrameStep);
        benchmark::DoNotOptimize(alphas.data());
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    state.counters["perTween"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pombel
