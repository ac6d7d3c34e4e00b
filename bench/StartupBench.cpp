// Start-up cost with a cold and a warm bake cache: the font atlas, the sound
// bank, the menu's painted pictures, a whole headless start of the game as a
// separate process (`pombel --headless --frames 0`), dynamic loading
// included, and the first presented frame of a windowed start under
// `xvfb-run` (the game's own `--verbose` first-frame line, as manual time).
//
// POMBEL_BENCH_GAME names another build of the game to time the same way
// (an older one, for a before/after figure).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"
#include "engine/render/Texture.h"
#include "engine/resources/BakeCache.h"
#include "engine/settings/Paths.h"
#include "engine/ui/Font.h"
#include "engine/uirender/SpriteBake.h"
#include "engine/uirender/SpritePainter.h"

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

// About what the menu's first screen shows: fifteen 128-pixel icons and a
// dozen panels of its sizes, made together as the draw bridge makes them.
struct BenchPicture {
    std::string name;
    SpriteBake::Painter paint;
};

std::vector<BenchPicture> MenuLikePictures() {
    std::vector<BenchPicture> pictures;
    for (int i = 0; i < 15; ++i) {
        const float inner = 0.3f + 0.02f * static_cast<float>(i);
        pictures.push_back({"icon-" + std::to_string(i), [inner] {
                                return SpritePainter::Star(128, 5, inner, {.outlineWidth = 6.0f});
                            }});
    }
    const glm::ivec2 panels[] = {{350, 64},  {150, 136}, {560, 96},  {172, 180},
                                 {280, 218}, {300, 110}, {1000, 90}, {600, 250},
                                 {980, 300}, {176, 176}, {420, 140}, {520, 120}};
    for (const glm::ivec2 size : panels) {
        pictures.push_back({"panel-" + std::to_string(size.x) + "x" + std::to_string(size.y),
                            [size] { return SpritePainter::RoundedRect(size, 40.0f); }});
    }
    return pictures;
}

void BM_StartupMenuPictures(benchmark::State& state, Cache cache) {
    const fs::path folder = BenchFolder("sprites");
    const std::vector<BenchPicture> pictures = MenuLikePictures();
    const auto makeAll = [&] {
        // A cache per start, as a process has: an emptied folder is made again.
        const BakeCache bakes(folder);
        std::vector<std::shared_ptr<Texture>> made(pictures.size());
        ParallelFor(pictures.size(), 8, [&](size_t i) {
            made[i] = SpriteBake::ReadOrPaint(bakes, pictures[i].name, 1, pictures[i].paint);
        });
        return made;
    };
    makeAll();
    for (auto _ : state) {
        if (cache == Cache::Cold) {
            state.PauseTiming();
            Empty(folder);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(makeAll());
    }
    Empty(folder);
}

// What the menu's first frame did before: each picture painted at its first
// use, one after the other.
void BM_StartupMenuPicturesOneByOne(benchmark::State& state) {
    const std::vector<BenchPicture> pictures = MenuLikePictures();
    for (auto _ : state) {
        for (const BenchPicture& picture : pictures)
            benchmark::DoNotOptimize(picture.paint());
    }
}

fs::path GameBinary() {
    if (const char* other = std::getenv("POMBEL_BENCH_GAME"); other && *other) return other;
    return fs::path(POMBEL_BINARY_DIR) / "pombel";
}

// Runs `args` with the game's cache in `cacheHome`, standard output dropped
// and standard error into `errors` (or dropped); its exit code.
int Run(std::vector<std::string> args, const fs::path& cacheHome, const fs::path& errors = {}) {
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
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string errorFile = errors.empty() ? std::string("/dev/null") : errors.string();
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, args[0].c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunHeadless(const fs::path& cacheHome, const fs::path& dataDir) {
    return Run(
        {GameBinary().string(), "--headless", "--frames", "0", "--data-dir", dataDir.string()},
        cacheHome);
}

// A windowed start under a virtual display: milliseconds from launch to the
// first presented frame, as the game logs it; nothing when it did not run.
std::optional<double> FirstWindowFrame(const fs::path& cacheHome, const fs::path& dataDir,
                                       const std::string& scene) {
    std::error_code ignored;
    fs::create_directories(cacheHome, ignored);
    const fs::path log = cacheHome / "first-frame.log";
    std::vector<std::string> args = {"xvfb-run",
                                     "-a",
                                     GameBinary().string(),
                                     "--verbose",
                                     "--data-dir",
                                     dataDir.string(),
                                     "--screenshot",
                                     (cacheHome / "shot.png").string(),
                                     "--after",
                                     "0.3"};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    if (Run(args, cacheHome, log) != 0) return std::nullopt;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex line("first frame presented ([0-9.]+) ms after launch");
    std::smatch match;
    const std::string all = text.str();
    if (!std::regex_search(all, match, line)) return std::nullopt;
    return std::stod(match[1]);
}

// The first presented frame of a windowed start (Mesa's own shader cache warm
// in both: it is kept beside the game's, outside the emptied folder).
void BM_StartupWindowFirstFrame(benchmark::State& state, Cache cache, const char* scene) {
    const fs::path home = BenchFolder("window");
    const fs::path data = home / "data";
    if (!FirstWindowFrame(home, data, scene)) {
        state.SkipWithError("the game did not open a window (is xvfb-run installed?)");
        return;
    }
    for (auto _ : state) {
        if (cache == Cache::Cold) Empty(home / Paths::AppFolderName);
        const std::optional<double> ms = FirstWindowFrame(home, data, scene);
        if (!ms) {
            state.SkipWithError("the game did not present a frame");
            break;
        }
        state.SetIterationTime(*ms / 1000.0);
    }
    Empty(home);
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
BENCHMARK_CAPTURE(BM_StartupMenuPictures, Cold, Cache::Cold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupMenuPictures, Warm, Cache::Warm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StartupMenuPicturesOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupHeadlessProcess, Cold, Cache::Cold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartupHeadlessProcess, Warm, Cache::Warm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_CAPTURE(BM_StartupWindowFirstFrame, MenuCold, Cache::Cold, "")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
BENCHMARK_CAPTURE(BM_StartupWindowFirstFrame, MenuWarm, Cache::Warm, "")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
BENCHMARK_CAPTURE(BM_StartupWindowFirstFrame, MainCold, Cache::Cold, "Main")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);
BENCHMARK_CAPTURE(BM_StartupWindowFirstFrame, MainWarm, Cache::Warm, "Main")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

} // namespace pombel
