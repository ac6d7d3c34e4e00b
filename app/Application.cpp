/*
 * Turns the command line into one AppOptions value, rejects values and combinations that don't fit
 * together, and hands the process to a single runner or tool. CLI11 fills the plain values during
 * the parse; what depends on whether an option was given at all is settled afterwards from its
 * count. The seed text is then parsed or a seed drawn, and CheckOptions returns the first problem
 * as text, empty when there is none. Only after that does a world get a chance to run, so a
 * refused command line ends with a message on stderr and exit code 2.
 */
#include "app/Application.h"

#include <charconv>
#include <cstdio>
#include <random>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/AutoplayRunner.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayRunner.h"
#include "app/RunSetup.h"
#include "app/SpawnPositionsTool.h"
#include "app/WindowedRunner.h"
#include "engine/core/Log.h"
#include "scenes/arena/ArenaCatalog.h"

namespace pombel {

namespace {

constexpr int ExitBadCommandLine = 2;

// A fresh launch plays a fresh game: without --seed the seed comes from the
// system's entropy (and is logged, so an odd round can be replayed).
uint64_t SeedFromEntropy() {
    // The cast comes before the shift because random_device yields an unsigned int, and shifting a
    // 32-bit value by 32 is undefined. One draw fills the high half and the other the low half.
    std::random_device entropy;
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

// The whole text must be a decimal number that fits 64 bits: "-1" or
// "99999999999999999999" would otherwise wrap or clamp without a word.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    // from_chars skips no spaces and takes no sign for an unsigned target, so "-1" and " 7" fail
    // at once and a number above 2^64 - 1 reports out of range. "12x" parses as 12 but stops at
    // the x, which the comparison with the end catches. The target may then already hold 12, so it
    // counts only when this returns true.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    return !text.empty() && error == std::errc() && stop == end;
}

std::string KnownArenas() {
    std::string list;
    for (const char* arena : ArenaNames)
        list += (list.empty() ? "" : ", ") + std::string(arena);
    return list;
}

// What --replay takes from its file and so cannot be given beside it.
struct ReplayedOption {
    const char* name;
    bool given;
};

// Combinations the runners would otherwise ignore silently.
std::string CheckOptions(const AppOptions& options, bool framesGiven, bool recordGiven,
                         bool replayGiven) {
    // An empty dataDir is also the default, so only the flag tells an explicit empty folder, as
    // from an unset shell variable, from no --data-dir at all.
    if (options.dataDirGiven && options.dataDir.empty())
        return "--data-dir needs a folder (an empty one would mean the real saved game)";
    if (options.headless && !options.screenshot.empty())
        return "--screenshot needs a window; it cannot be used with --headless";
    if (!options.toolOut.empty() && options.tool.empty()) return "--out goes with --tool";
    if (options.autoplay && !options.headless) return "--autoplay plays headless: add --headless";
    // Tested before the range check below, so --rounds 0 without --autoplay is told about the
    // missing flag first. The default of 1 passes both.
    if (options.roundsGiven && !options.autoplay) return "--rounds goes with --autoplay";
    if (options.rounds < 1) return "--rounds takes a whole number from 1 up";
    if (options.autoplay && framesGiven)
        return "--frames cannot be used with --autoplay, which plays whole rounds";
    if (!options.arena.empty() && !IsArenaName(options.arena))
        return "--arena takes one of " + KnownArenas() + ", not '" + options.arena + "'";
    // An empty name would later look just like no recording, so the count has to tell the two
    // apart.
    if (recordGiven && options.record.empty()) return "--record needs a file";
    if (recordGiven && options.headless && !options.autoplay)
        return "--record needs a window or --autoplay: a plain headless run has no input";
    // The checks from here on concern --replay alone.
    if (!replayGiven) return {};
    if (options.replay.empty()) return "--replay needs a file";
    if (!options.headless) return "--replay plays headless: add --headless";
    // The first entry that was given is the one named: --headless --replay FILE --seed 5 reports
    // --seed. --rounds needs no entry, since without --autoplay it was refused above, and with it
    // --autoplay is reported.
    for (const ReplayedOption& option :
         {ReplayedOption{"--autoplay", options.autoplay}, ReplayedOption{"--record", recordGiven},
          ReplayedOption{"--seed", options.seedGiven},
          ReplayedOption{"--scene", !options.scene.empty()},
          ReplayedOption{"--arena", !options.arena.empty()},
          ReplayedOption{"--frames", framesGiven}}) {
        if (option.given)
            return std::string("--replay takes the run from its file; ") + option.name +
                   " cannot be given with it";
    }
    return {};
}

} // namespace

int RunApplication(int argc, char** argv) {
    AppOptions options;
    // Taken as text, not as a number, so that ParseSeed decides what is a valid seed. CLI11 keeps
    // references to this and to the options and writes them during the parse, so both are declared
    // before the parser.
    std::string seedText;
    CLI::App cli{"Pombel: a one-finger arena game"};
    cli.add_flag("--headless", options.headless,
                 "Run without window or sound, with a fixed frame step");
    // The check applies to given values only, so the default of -1 (run until the game quits)
    // survives when the option is left out.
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
    // As with --frames, the negative default, meaning never, can't be typed but stays when the
    // option is absent.
    cli.add_option("--close-up", options.closeUpAt,
                   "Windowed: press A after this many seconds (the round's close-up recorder)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--verbose", options.verbose, "Also log debug lines (start-up timings)");
    // Takes one or two values: the tool's name and at most one argument.
    cli.add_option("--tool", options.tool, "Run a maintenance tool: spawn-positions ARENA")
        ->expected(1, 2);
    cli.add_option("--out", options.toolOut, "The file a tool writes (default: its own)");
    cli.add_flag("--autoplay", options.autoplay,
                 "Headless: an autopilot plays whole rounds and prints each one's results");
    CLI::Option* rounds =
        cli.add_option("--rounds", options.rounds, "Autoplay: rounds to play (default 1)");
    cli.add_option("--arena", options.arena, "Play the round in this arena (saved for the run)");
    CLI::Option* record = cli.add_option("--record", options.record,
                                         "Write the seed and the player's input to this recording");
    CLI::Option* replay = cli.add_option("--replay", options.replay,
                                         "Headless: play a recording back and print its results");
    CLI::Option* frames = cli.get_option("--frames");
    // The macro returns from this function on a parse error and also on --help, with CLI11's own
    // exit code, so the code below sees only a completed parse.
    CLI11_PARSE(cli, argc, argv);

    // Counts are meaningful only after the parse. They tell --rounds 1 from no --rounds, which
    // leave the same value behind.
    options.dataDirGiven = dataDir->count() > 0;
    options.seedGiven = seed->count() > 0;
    options.roundsGiven = rounds->count() > 0;
    if (options.seedGiven && !ParseSeed(seedText, options.seed)) {
        std::fprintf(stderr, "pombel: --seed takes a whole number from 0 to %llu, not '%s'\n",
                     static_cast<unsigned long long>(UINT64_MAX), seedText.c_str());
        return ExitBadCommandLine;
    }
    // Comes after the seed text was checked, so a mistyped seed stops the run instead of being
    // replaced by a random one.
    if (!options.seedGiven) options.seed = SeedFromEntropy();
    if (const std::string problem =
            CheckOptions(options, frames->count() > 0, record->count() > 0, replay->count() > 0);
        !problem.empty()) {
        std::fprintf(stderr, "pombel: %s\n", problem.c_str());
        return ExitBadCommandLine;
    }
    // Set before any runner starts, or the start-up timings would be lost.
    if (options.verbose) Log::SetVerbose(true);

    // The first match wins, so a tool goes ahead of the dumps and the dumps ahead of play. Replay
    // and autoplay must be tested before the last line: both require --headless and would
    // otherwise end up in RunHeadless.
    if (!options.tool.empty()) return RunTool(options);
    if (options.dumpStore) return DumpStore(options);
    if (options.dumpEvents) return DumpEvents(options);
    if (!options.replay.empty()) return RunReplay(options);
    if (options.autoplay) return RunAutoplay(options);
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

} // namespace pombel
