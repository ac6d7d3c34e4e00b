#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

const std::filesystem::path AudioFolder =
    std::filesystem::path(POMBEL_SOURCE_DIR) / "resources" / "Audio";

// The bank logs a timing line per load; keep the console quiet while timing.
class QuietLog {
public:
    QuietLog() { pombel::Log::SetConsole(false); }
    ~QuietLog() { pombel::Log::SetConsole(true); }
};

void RenderBank(benchmark::State& state, bool sfx, bool music) {
    QuietLog quiet;
    size_t clips = 0;
    for (auto _ : state) {
        pombel::SoundBank bank;
        if (sfx) bank.LoadSfxFile(AudioFolder / pombel::SoundBank::SfxFileName);
        if (music) bank.LoadMusicFile(AudioFolder / pombel::SoundBank::MusicFileName);
        clips = bank.Count();
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = static_cast<double>(clips);
}

// Start-up cost of the whole bank: every sound effect and every music loop.
void BM_AudioGenerateBank(benchmark::State& state) {
    RenderBank(state, true, true);
}
void BM_AudioGenerateSfx(benchmark::State& state) {
    RenderBank(state, true, false);
}
void BM_AudioGenerateMusic(benchmark::State& state) {
    RenderBank(state, false, true);
}

} // namespace

BENCHMARK(BM_AudioGenerateBank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioGenerateSfx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioGenerateMusic)->Unit(benchmark::kMillisecond);
