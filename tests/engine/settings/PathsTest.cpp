/*
 * Checks where the data, config, cache and resource folders are found. Tests set or unset
 * environment variables first and then call FromEnvironment, using a temporary folder as the root
 * so that expected paths are known. Resource lookup is also tested directly, by giving it a folder
 * to search from. The last tests cover creating folders on demand and passing the resulting paths
 * on to Settings.
 */
#include "engine/settings/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/settings/Settings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempFolder;

// Each variable names a base folder, to which the game's own subfolder is added.
TEST(Paths, XdgFoldersAreHonoured) {
    TempFolder dir;
    ScopedEnv data("XDG_DATA_HOME", (dir.Path() / "data").string());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "conf").string());
    ScopedEnv cache("XDG_CACHE_HOME", (dir.Path() / "cache").string());
    const Paths paths = Paths::FromEnvironment();
    EXPECT_EQ(paths.DataDir(), dir.Path() / "data" / "pombel");
    EXPECT_EQ(paths.ConfigDir(), dir.Path() / "conf" / "pombel");
    EXPECT_EQ(paths.CacheDir(), dir.Path() / "cache" / "pombel");
}

TEST(Paths, WithoutXdgFoldersLiveUnderHome) {
    TempFolder dir;
    ScopedEnv home("HOME", dir.Path().string());
    // nullopt removes the variable, so a value set on the machine running the test cannot decide
    // the result.
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", ""); // empty counts as unset
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    const Paths paths = Paths::FromEnvironment();
    EXPECT_EQ(paths.DataDir(), dir.Path() / ".local/share/pombel");
    EXPECT_EQ(paths.ConfigDir(), dir.Path() / ".config/pombel");
    EXPECT_EQ(paths.CacheDir(), dir.Path() / ".cache/pombel");
}

TEST(Paths, RelativeXdgFolderIsIgnoredWithAWarning) {
    TempFolder dir;
    ScopedEnv home("HOME", dir.Path().string());
    // The relative path is not resolved against the working folder: the lookup falls back to the
    // one under HOME, and the warning names the variable at fault.
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    LogCapture log;
    const Paths paths = Paths::FromEnvironment();
    EXPECT_EQ(paths.DataDir(), dir.Path() / ".local/share/pombel");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "XDG_DATA_HOME"));
}

TEST(Paths, ResourceFolderComesFromTheVariableElseAboveTheExecutable) {
    TempFolder dir;
    {
        // The explicit setting wins even though the folder lacks the marker file; that only earns
        // a warning.
        ScopedEnv resources("POMBEL_RESOURCE_DIR", dir.Path().string());
        LogCapture log;
        EXPECT_EQ(Paths::FromEnvironment().ResourceDir(), dir.Path());
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "has no config/settings.json"));
    }
    ScopedEnv resources("POMBEL_RESOURCE_DIR", std::nullopt);
    // The test binary sits in a build folder: inside the repository, or
    // anywhere else with its link to the resources.
    const fs::path found = Paths::FromEnvironment().ResourceDir();
    // Compares the folders on disk, not their spelling, so a path that reaches the resources
    // through a link also passes.
    EXPECT_TRUE(fs::equivalent(found, fs::path(POMBEL_SOURCE_DIR) / "resources")) << found;
}

TEST(Paths, AnInstalledGameReadsTheSharedFolderBesideItsOwn) {
    TempFolder prefix;
    fs::create_directories(prefix.Path() / "bin");
    fs::create_directories(prefix.Path() / "share/pombel/config");
    // The temporary stream closes at the end of this statement, so the marker is on disk before
    // the lookup.
    std::ofstream(prefix.Path() / "share/pombel/config/settings.json") << "{}";
    EXPECT_EQ(Paths::ResourceDirForExecutable(prefix.Path() / "bin"),
              prefix.Path() / "share/pombel");
    // The shared folder must be a sibling of the given one. The one under the prefix is a level
    // further up and is not picked up.
    EXPECT_TRUE(Paths::ResourceDirForExecutable(prefix.Path() / "nowhere/bin").empty());
}

TEST(Paths, FindResourceDirWalksUpToTheMarker) {
    TempFolder dir;
    dir.Write("game/resources/config/settings.json", "{}");
    dir.Write("game/bin/deep/resources/other.json", "{}"); // no marker: skipped
    fs::create_directories(dir.Path() / "game/bin/deep/er");
    // The walk passes deep/resources, which has no config/settings.json, and goes on up to
    // game/resources.
    EXPECT_EQ(Paths::FindResourceDirAbove(dir.Path() / "game/bin/deep/er"),
              dir.Path() / "game/resources");
    // The starting folder itself is searched too, but the walk never goes down, so starting above
    // game finds nothing.
    EXPECT_EQ(Paths::FindResourceDirAbove(dir.Path() / "game"), dir.Path() / "game/resources");
    EXPECT_TRUE(Paths::FindResourceDirAbove(dir.Path()).empty());
}

TEST(Paths, FoldersAreCreatedOnDemand) {
    TempFolder dir;
    Paths paths;
    paths.SetDataDir(dir.Path() / "a/b/data");
    // Setting a path touches nothing on disk; only the Ensure call creates the folder, with its
    // missing parents.
    EXPECT_FALSE(fs::exists(paths.DataDir()));
    EXPECT_TRUE(paths.EnsureDataDir());
    EXPECT_TRUE(fs::is_directory(paths.DataDir()));
    EXPECT_TRUE(paths.EnsureDataDir()) << "an existing folder is fine";

    // A regular file stands where a parent folder is needed, so creation must fail, whatever the
    // user's rights.
    const fs::path blocker = dir.Write("file", "x");
    paths.SetConfigDir(blocker / "config");
    LogCapture log;
    EXPECT_FALSE(paths.EnsureConfigDir());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, blocker.string()));
}

TEST(Paths, SettingsLoadFromTheResourceAndConfigFolders) {
    TempFolder dir;
    // The defaults sit in config/settings.json below the resource folder, the user's file directly
    // in the config folder. The user's 4 replaces the shipped 3, while a key missing from the
    // user's file keeps Default as its source.
    dir.Write("res/config/settings.json", R"({"store_link": "", "rounds": 3})");
    dir.Write("conf/pombel/settings.json", R"({"rounds": 4})");
    ScopedEnv resources("POMBEL_RESOURCE_DIR", (dir.Path() / "res").string());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "conf").string());
    Settings settings;
    settings.Load(Paths::FromEnvironment());
    EXPECT_EQ(settings.GetInt("rounds"), 4);
    EXPECT_EQ(settings.SourceOf("store_link"), SettingSource::Default);
}

} // namespace
} // namespace pombel
