#include "app/Application.h"

#include <charconv>
#include <cstdio>
#include <random>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/RunSetup.h"
#include "app/SpawnPositionsTool.h"
#include "app/WindowedRunner.h"
#include "engine/core/Log.h"

namespace pombel {

namespace {

constexpr int ExitBadCommandLine = 2;

// A fresh launch plays a fresh game: without --seed the seed comes from the
// system's entropy (and is logged, so an odd round can be replayed).
uint64_t SeedFromEntropy() {
    std::random_device entropy;
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

// The whole text must be a decimal number that fits 64 bits: "-1" or
// "99999999999999999999" would otherwise wrap or clamp without a word.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    return !text.empty() && error == std::errc() && stop == end;
}

// Combinations the runners would otherwise ignore silently.
const char* CheckOptions(const AppOptions& options) {
    if (options.dataDirGiven && options.dataDir.empty())
        return "--data-dir needs a folder (an empty one would mean the real saved game)";
    if (options.headless && !options.screenshot.empty())
        return "--screenshot needs a window; it cannot be used with --headless";
    if (!options.toolOut.empty() && options.tool.empty()) return "--out goes with --tool";
    return nullptr;
}

} // namespace

int RunApplication(int argc, char** argv) {
    AppOptions options;
    std::string seedText;
    CLI::App cli{"Pombel: a one-finger arena game"};
    cli.add_flag("--headless", options.headless,
                 "Run without window or sound, with a fixed frame step");
    cli.add_option("--frames", options.frames, "Headless: number of frames to run")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* seed = cli.add_option(
        "--seed", seedText, "Seed of every random draw (default: drawn afresh, and logged)");
    CLI::Option* dataDir =
        cli.add_option("--data-dir", options.dataDir, "Folder of the saved game and the log");
    cli.add_option("--scene", options.scene, "Scene to start in");
    cli.add_flag("--dump-store", options.dumpStore, "Print every saved key as JSON and exit");
    cli.add_flag("--dump-events", options.dumpEvents,
                 "Print the analytics events as JSON lines and exit");
    cli.add_option("--screenshot", options.screenshot,
                   "Windowed: save the picture to this PNG and quit");
    cli.add_option("--after", options.screenshotAfter, "Seconds before the screenshot is taken")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--verbose", options.verbose, "Also log debug lines (start-up timings)");
    cli.add_option("--tool", options.tool, "Run a maintenance tool: spawn-positions ARENA")
        ->expected(1, 2);
    cli.add_option("--out", options.toolOut, "The file a tool writes (default: its own)");
    CLI11_PARSE(cli, argc, argv);

    options.dataDirGiven = dataDir->count() > 0;
    options.seedGiven = seed->count() > 0;
    if (options.seedGiven && !ParseSeed(seedText, options.seed)) {
        std::fprintf(stderr, "pombel: --seed takes a whole number from 0 to %llu, not '%s'\n",
                     static_cast<unsigned long long>(UINT64_MAX), seedText.c_str());
        return ExitBadCommandLine;
    }
    if (!options.seedGiven) options.seed = SeedFromEntropy();
    if (const char* problem = CheckOptions(options)) {
        std::fprintf(stderr, "pombel: %s\n", problem);
        return ExitBadCommandLine;
    }
    if (options.verbose) Log::SetVerbose(true);

    if (!options.tool.empty()) return RunTool(options);
    if (options.dumpStore) return DumpStore(options);
    if (options.dumpEvents) return DumpEvents(options);
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

} // namespace pombel
