/*
 * Resolves the data, config, cache and resource folders from environment variables, the home
 * folder and the place of the running executable. FromEnvironment drives it: the first three
 * folders share one rule, a usable variable or else a folder under home, while the resource folder
 * goes through a longer chain of candidates. Resolving creates nothing on disk; EnsureFolder does
 * that on request. Filesystem errors arrive as error codes, so a failed check leads to the next
 * choice or a log line.
 */
#include "engine/settings/Paths.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace pombel {
namespace fs = std::filesystem;

namespace {

constexpr const char* DataHomeVariable = "XDG_DATA_HOME";
constexpr const char* ConfigHomeVariable = "XDG_CONFIG_HOME";
constexpr const char* CacheHomeVariable = "XDG_CACHE_HOME";
constexpr const char* DataUnderHome = ".local/share";
constexpr const char* ConfigUnderHome = ".config";
constexpr const char* CacheUnderHome = ".cache";
constexpr size_t PasswdBufferSize = 16384;

// A variable set to an empty text counts as unset, so callers need only one null check.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

Paths Paths::FromEnvironment() {
    Paths paths;
    paths.dataDir = XdgDir(DataHomeVariable, DataUnderHome);
    paths.configDir = XdgDir(ConfigHomeVariable, ConfigUnderHome);
    paths.cacheDir = XdgDir(CacheHomeVariable, CacheUnderHome);
    paths.resourceDir = ResolveResourceDir();
    return paths;
}

bool Paths::EnsureFolder(const fs::path& folder) {
    if (folder.empty()) {
        Log::Error("Paths: no folder to create");
        return false;
    }
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    fs::create_directories(folder, error);
    if (error) {
        Log::Error("Paths: cannot create folder {}: {}", folder.string(), error.message());
        return false;
    }
    if (!fs::is_directory(folder, error)) {
        Log::Error("Paths: {} exists but is not a folder", folder.string());
        return false;
    }
    return true;
}

// From /a/b this tries /a/b/resources, /a/resources and then /resources. A relative start ends
// when its parent becomes empty.
fs::path Paths::FindResourceDirAbove(const fs::path& start) {
    std::error_code error;
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / ResourceFolderName;
        if (fs::is_regular_file(candidate / ResourceMarker, error)) return candidate;
        // The root is its own parent, so without this break the loop would never end.
        if (dir == dir.parent_path()) break; // reached the root
    }
    return {};
}

fs::path Paths::ExecutableDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path();
}

fs::path Paths::ResourceDirForExecutable(const fs::path& exeDir) {
    if (exeDir.empty()) return {};
    std::error_code error;
    // Normalising works on the text alone: /opt/x/bin becomes /opt/x/share/pombel.
    const fs::path installed = (exeDir / InstalledResourceDir).lexically_normal();
    if (fs::is_regular_file(installed / ResourceMarker, error)) return installed;
    return FindResourceDirAbove(exeDir);
}

fs::path Paths::HomeDir() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    // No HOME (a service, a bare container): ask the user database.
    std::vector<char> buffer(PasswdBufferSize);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 and a null `found`, so both are checked. The
    // strings in `entry` point into `buffer`; the returned path copies the text before the buffer
    // goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    std::error_code error;
    const fs::path here = fs::current_path(error);
    Log::Warning("Paths: HOME is not set and the user has no home folder; using {}", here.string());
    return here;
}

fs::path Paths::XdgDir(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = NonEmptyEnv(variable)) {
        const fs::path base(value);
        // With /data the result is /data/pombel; a relative value is logged and the home folder is
        // used instead.
        if (base.is_absolute()) return base / AppFolderName;
        Log::Warning("Paths: {} is not an absolute path; ignored", variable);
    }
    return HomeDir() / fallbackUnderHome / AppFolderName;
}

fs::path Paths::ResolveResourceDir() {
    if (const char* value = NonEmptyEnv(ResourceDirVariable)) {
        const fs::path dir(value);
        std::error_code error;
        // A missing marker only warns: the variable still wins and no other place is searched.
        if (!fs::is_regular_file(dir / ResourceMarker, error)) {
            Log::Warning("Paths: {} ({}) has no {}", ResourceDirVariable, dir.string(),
                         ResourceMarker);
        }
        return dir;
    }
    if (fs::path found = ResourceDirForExecutable(ExecutableDir()); !found.empty()) return found;
    std::error_code error;
    const fs::path fallback = fs::current_path(error) / ResourceFolderName;
    Log::Warning("Paths: no resource folder found above the executable; using {}",
                 fallback.string());
    return fallback;
}

} // namespace pombel
