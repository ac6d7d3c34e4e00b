#include "app/Application.h"

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/RunSetup.h"
#include "app/WindowedRunner.h"
#include "engine/core/Log.h"

namespace pombel {

int RunApplication(int argc, char** argv) {
    AppOptions options;
    CLI::App cli{"Pombel: a one-finger arena game"};
    cli.add_flag("--headless", options.headless,
                 "Run without window or sound, with a fixed frame step");
    cli.add_option("--frames", options.frames, "Headless: number of frames to run")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of every random draw");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved game, the log and caches");
    cli.add_option("--scene", options.scene, "Scene to start in");
    cli.add_flag("--dump-store", options.dumpStore, "Print every saved key as JSON and exit");
    cli.add_flag("--dump-events", options.dumpEvents,
                 "Print the analytics events as JSON lines and exit");
    cli.add_option("--screenshot", options.screenshot,
                   "Windowed: save the picture to this PNG and quit");
    cli.add_option("--after", options.screenshotAfter, "Seconds before the screenshot is taken")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--verbose", options.verbose, "Also log debug lines (start-up timings)");
    CLI11_PARSE(cli, argc, argv);

    if (options.verbose) Log::SetVerbose(true);

    if (options.dumpStore) return DumpStore(options);
    if (options.dumpEvents) return DumpEvents(options);
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

} // namespace pombel
