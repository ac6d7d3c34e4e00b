// What the depth-limited parse costs over the library's own, on the largest
// shipped data file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace {

// Both benchmarks read the same music file into memory before their timing loop, so the
// measurement covers parsing alone, and both report bytes per second, which lets the two be
// compared directly.
std::string MusicText() {
    std::ifstream in(std::string(POMBEL_SOURCE_DIR) + "/resources/Audio/music.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_JsonTextParse(benchmark::State& state) {
    const std::string text = MusicText();
    for (auto _ : state)
        benchmark::DoNotOptimize(pombel::JsonText::Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonTextParse);

void BM_LibraryParse(benchmark::State& state) {
    const std::string text = MusicText();
    // With no callback and exceptions switched off, malformed text yields a discarded value
    // instead of a throw.
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibraryParse);

} // namespace
