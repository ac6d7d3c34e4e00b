/*
 * Checks the command's words, sets up a World with its configuration, has SpawnPositionSurvey walk
 * the named arena in it, and writes the resulting points as JSON through WriteFile. The checks run
 * first, so a wrong tool name, word count or arena name returns before a World is built. Refusals
 * go to stderr and the closing line with the point count goes to stdout.
 */
#include "app/SpawnPositionsTool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaLoader.h"
#include "scenes/arena/SpawnPositionSurvey.h"

namespace pombel {

namespace {

constexpr const char* SpawnPositionsTool = "spawn-positions";
constexpr int ExitFailed = 1;
constexpr int ExitBadCommandLine = 2;

// Joins the names for the error messages; the separator is empty only before the first, so A and B
// give "A, B".
std::string KnownArenas() {
    std::string list;
    for (const char* arena : ArenaNames)
        list += (list.empty() ? "" : ", ") + std::string(arena);
    return list;
}

// Written beside the target and renamed over it, so a failed write never
// leaves half a list behind.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the check because buffered text may reach the disk only here, so a full
        // disk can first show up as a failed close.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace

// options.tool must hold at least one word, since front() reads it before the size is checked.
int RunTool(const AppOptions& options) {
    const std::string& tool = options.tool.front();
    if (tool != SpawnPositionsTool) {
        std::fprintf(stderr, "pombel: no tool named '%s' (there is: %s)\n", tool.c_str(),
                     SpawnPositionsTool);
        return ExitBadCommandLine;
    }
    // Exactly two words, the tool and its arena: a missing name and an extra word are both
    // refused.
    if (options.tool.size() != 2) {
        std::fprintf(stderr, "pombel: --tool %s takes the arena's name (%s)\n", SpawnPositionsTool,
                     KnownArenas().c_str());
        return ExitBadCommandLine;
    }
    const std::string& arena = options.tool[1];
    if (!IsArenaName(arena)) {
        std::fprintf(stderr, "pombel: no arena named '%s' (there are: %s)\n", arena.c_str(),
                     KnownArenas().c_str());
        return ExitBadCommandLine;
    }

    World world;
    ConfigService& config = world.AddSystem<ConfigService>();
    // The paths must be set before ResourceDir() is asked for the defaults, and both before the
    // survey uses this world.
    config.paths = Paths::FromEnvironment();
    config.settings.Load(config.paths.ResourceDir() / Settings::DefaultsFolder / Settings::FileName,
                         {});

    const auto positions = SpawnPositionSurvey::Survey(world, arena);
    if (!positions) {
        std::fprintf(stderr, "pombel: the %s could not be built (see the log above)\n",
                     arena.c_str());
        return ExitFailed;
    }
    // A given toolOut replaces the whole path, file name included, not just the folder.
    const std::filesystem::path out = options.toolOut.empty()
                                          ? *ArenaLoader::FolderOf(world, arena) / SpawnsFileName
                                          : std::filesystem::path(options.toolOut);
    if (!WriteFile(out, SpawnPositionSurvey::ToJson(arena, *positions))) {
        std::fprintf(stderr, "pombel: cannot write %s\n", out.string().c_str());
        return ExitFailed;
    }
    std::printf("spawn positions of the %s: %zu points written to %s\n", arena.c_str(),
                positions->size(), out.string().c_str());
    return 0;
}

} // namespace pombel
