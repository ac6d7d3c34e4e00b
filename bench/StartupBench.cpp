// Start-up cost with a cold and a warm bake cache: the font atlas, the sound
// bank, and a whole headless start of the game as a separate process
// (`pombel --headless --frames 0`), dynamic loading included.
//
// POMBEL_BENCH_GAME names another build of the game to time the same way
// (an older one, for a before/after figure).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/resources/BakeCache.h"
#include "engine/settings/Paths.h"
#include "engine/ui/Font.h"

extern char** environ;

namespace pombel {
namespace {

namespace fs = std::filesystem;

const fs::path AudioFolder = fs::path(POMBEL_SOURCE_DIR) / "resources" / "Audio";
const fs::path GameFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
const fs::path FallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

enum class Cache { Cold, Warm };

fs::path FontPath() {
    return fs::exists(GameFont) ? GameFont : FallbackFont;
}

fs::path BenchFolder(const char* what) {
    return fs::temp_directory_path() /
           (std::string("pombel-startup-bench-") + what + "-" + std::to_string(::getpid()));
}

void Empty(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The loaders log a timing line each; keep the console quiet while timing.
class QuietLog {
public:
    QuietLog() { Log::SetConsole(false); }
    ~QuietLog() { Log::SetConsole(true); }
};

void BM_StartupFontAtlas(benchmark::State& state, Cache cache) {
    QuietLog quiet;
    const fs::path folder = BenchFolder("font");
    const BakeCache bakes(folder);
    Font::Load(FontPath(), {}, bakes);
    for (auto _ : state) {
        if (cache == Cache::Cold) {
            state.PauseTiming();
            Empty(folder);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(Font::Load(FontPath(), {}, bakes));
    }
    Empty(folder);
}

// What every start did before the cache: each printable ASCII glyph baked
// on first use, one after the other, on the calling thread.
void BM_StartupFontAtlasGlyphByGlyph(benchmark::State& state) {
    QuietLog quiet;
    FontSettings onDemand;
    onDemand.prebakeAscii = false;
    for (auto _ : state) {
        const auto font = Font::Load(FontPath(), onDemand);
        for (char32_t c = U' '; c <= U'~'; ++c)
            benchmark::DoNotOptimize(font->GetGlyph(c));
    }
}

void BM_StartupSoundBank(benchmark::State& state, Cache cache, bool samples) {
    QuietLog quiet;
    const fs::path folder = BenchFolder("sound");
    const SoundBankDef def{.makeSamples = samples, .cache = BakeCache(folder)};
    SoundBank(def).LoadFolder(AudioFolder);
    for (auto _ : state) {
        if (cache == Cache::Cold) {
            state.PauseTiming();
            Empty(folder);
            state.ResumeTiming();
        }
        SoundBank bank(def);
        bank.LoadFolder(AudioFolder);
        benchmark::DoNotOptimize(bank.Count());
    }
    Empty(folder);
}

fs::path GameBinary() {
    if (const char* other = std::getenv("POMBEL_BENCH_GAME"); other && *other) return other;
    return fs::path(POMBEL_BINARY_DIR) / "pombel";
}

// Runs the game with its cache in `cacheHome`, output dropped; its exit code.
int RunHeadless(const fs::path& cacheHome, const fs::path& dataDir) {
    const std::string binary = GameBinary().string();
    const std::string data = dataDir.string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("XDG_CACHE_HOME=") && !entry.starts_with("POMBEL_RESOURCE_DIR="))
            env.push_back(entry);
    }
    env.push_back("XDG_CACHE_HOME=" + cacheHome.string());
    env.push_back("POMBEL_RESOURCE_DIR=" + (fs::path(POMBEL_SOURCE_DIR) / "resources").string());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {binary, "--headless", "--frames", "0", "--data-dir", data};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole start of a headless run with a saved game already there (a
// first launch also creates the store and the event queue).
void BM_StartupHeadlessProcess(benchmark::State& state, Cache cache) {
    const fs::path home = BenchFolder("home");
    const fs::path data = home / "data";
    if (RunHeadless(home, data) != 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    for (auto _ : state) {
        if (cache == Cache::Cold) {
            state.PauseTiming();
            Empty(home / Paths::AppFolderName);
            state.ResumeTiming();
        }
        if (RunHeadless(home, data) != 0) {
            state.SkipWithError("the game did not run");
            break;
        }
    }
    Empty(home);
}

} // namespace

BENCHMARK_CAPTURE(BM_StartupFontAtlas, Cold, Cache::Cold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupFontAtlas, Warm, Cache::Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFontAtlasGlyphByGlyph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupSoundBank, Cold, Cache::Cold, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupSoundBank, Warm, Cache::Warm, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupSoundBank, LengthsOnly, Cache::Warm, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupHeadlessProcess, Cold, Cache::Cold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupHeadlessProcess, Warm, Cache::Warm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace pombel
