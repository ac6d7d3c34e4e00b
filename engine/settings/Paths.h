#pragma once

#include <filesystem>
#include <string>

namespace pombel {

// Where the game keeps its files:
// - data:      $XDG_DATA_HOME/pombel, else $HOME/.local/share/pombel (the
//              saved store, the log); the app's --data-dir replaces it.
// - config:    $XDG_CONFIG_HOME/pombel, else $HOME/.config/pombel (the
//              player's settings.json).
// - cache:     $XDG_CACHE_HOME/pombel, else $HOME/.cache/pombel (baked data
//              that can always be made again: font atlas, sound clips).
// - resources: $POMBEL_RESOURCE_DIR if set; else, for an installed game
//              (<prefix>/bin/pombel), <prefix>/share/pombel; else the first
//              resources/ holding config/settings.json found walking up from
//              the executable's folder (the repository, or a build folder's
//              link to it); else ./resources.
// XDG variables that are empty or relative are ignored, as the XDG rules ask.
// Folders are only created when asked (Ensure*); failures are logged.
class Paths {
public:
    static constexpr const char* AppFolderName = "pombel";
    static constexpr const char* ResourceDirVariable = "POMBEL_RESOURCE_DIR";
    static constexpr const char* ResourceFolderName = "resources";
    // The file whose presence marks a resource folder.
    static constexpr const char* ResourceMarker = "config/settings.json";
    // Where an install puts the resources, from the executable's folder.
    static constexpr const char* InstalledResourceDir = "../share/pombel";

    // Everything resolved from the process environment and /proc/self/exe.
    static Paths FromEnvironment();

    const std::filesystem::path& DataDir() const { return dataDir; }
    const std::filesystem::path& ConfigDir() const { return configDir; }
    const std::filesystem::path& CacheDir() const { return cacheDir; }
    const std::filesystem::path& ResourceDir() const { return resourceDir; }

    void SetDataDir(std::filesystem::path folder) { dataDir = std::move(folder); }
    void SetConfigDir(std::filesystem::path folder) { configDir = std::move(folder); }
    void SetCacheDir(std::filesystem::path folder) { cacheDir = std::move(folder); }
    void SetResourceDir(std::filesystem::path folder) { resourceDir = std::move(folder); }

    // Create the folder (and its parents) if missing. False, with an error
    // logged, when it cannot be made or is not a folder.
    bool EnsureDataDir() const { return EnsureFolder(dataDir); }
    bool EnsureConfigDir() const { return EnsureFolder(configDir); }
    static bool EnsureFolder(const std::filesystem::path& folder);

    // The first `resources` folder with the marker file at or above `start`;
    // empty when there is none.
    static std::filesystem::path FindResourceDirAbove(const std::filesystem::path& start);
    // Folder of the running executable; empty if /proc/self/exe is unreadable.
    static std::filesystem::path ExecutableDir();
    // The resource folder for an executable in `exeDir` (the variable aside):
    // the installed layout first, then the walk up; empty when neither.
    static std::filesystem::path ResourceDirForExecutable(const std::filesystem::path& exeDir);

private:
    static std::filesystem::path HomeDir();
    static std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome);
    static std::filesystem::path ResolveResourceDir();

    std::filesystem::path dataDir;
    std::filesystem::path configDir;
    std::filesystem::path cacheDir;
    std::filesystem::path resourceDir;
};

} // namespace pombel
