#include "app/RunSetup.h"

#include <cstdio>
#include <memory>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/analytics/EventDump.h"
#include "engine/analytics/EventQueue.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreDump.h"
#include "engine/store/StoreService.h"
#include "engine/ui/FontLibrary.h"
#include "scenes/SceneCatalog.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {

namespace {

constexpr const char* StoreFileName = "store.db";

Paths ResolvePaths(const AppOptions& options) {
    Paths paths = Paths::FromEnvironment();
    if (!options.dataDir.empty()) paths.SetDataDir(options.dataDir);
    return paths;
}

} // namespace

bool PrepareWorld(World& world, const AppOptions& options) {
    PrepareFolders(world, options);
    return PrepareGame(world, options);
}

void PrepareFolders(World& world, const AppOptions& options) {
    ConfigService& config = world.AddSystem<ConfigService>();
    config.paths = ResolvePaths(options);
    if (config.paths.EnsureDataDir()) Log::OpenFile(config.paths.DataDir());
    config.settings.Load(config.paths);
}

bool PrepareGame(World& world, const AppOptions& options) {
    ConfigService& config = Config(world);
    auto store = std::make_unique<SqliteStore>();
    store->Open(config.paths.DataDir() / StoreFileName);
    world.AddSystem<StoreService>().Install(std::move(store));

    // Headless runs never touch the network: events stay in the local queue.
    HttpClient* http = nullptr;
    if (!options.headless) http = &world.AddSystem<NetSystem>().Client();
    AnalyticsDef analytics;
    analytics.queue.path = config.paths.DataDir() / std::string(EventQueue::DefaultFileName);
    analytics.upload.endpoint = config.settings.GetString("analytics_endpoint");
    world.AddSystem<AnalyticsSystem>(std::move(analytics), http);

    // Templates (and the animation clips they use) before any scene builds.
    RegisterPrefabs(world);
    RegisterScenes(world.Scenes());
    return true;
}

void PrebakeAssets(World& world) {
    DefaultFont(world);
    Sounds(world);
}

int DumpStore(const AppOptions& options) {
    const Paths paths = ResolvePaths(options);
    SqliteStore store;
    store.Open(SqliteStoreDef{.path = paths.DataDir() / StoreFileName, .readOnly = true});
    if (!store.IsValid()) {
        std::fprintf(stderr, "pombel: no saved game in %s\n", paths.DataDir().c_str());
        return 1;
    }
    std::printf("%s\n", DumpStoreJson(store).c_str());
    return 0;
}

int DumpEvents(const AppOptions& options) {
    const Paths paths = ResolvePaths(options);
    std::fputs(
        DumpEventsJsonLines(paths.DataDir() / std::string(EventQueue::DefaultFileName)).c_str(),
        stdout);
    return 0;
}

} // namespace pombel
