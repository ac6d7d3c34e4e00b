#include "app/RunSetup.h"

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreDump.h"
#include "engine/store/StoreService.h"
#include "scenes/SceneCatalog.h"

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
    ConfigService& config = world.AddSystem<ConfigService>();
    config.paths = ResolvePaths(options);
    if (config.paths.EnsureDataDir()) Log::OpenFile(config.paths.DataDir());
    config.settings.Load(config.paths);

    auto store = std::make_unique<SqliteStore>();
    store->Open(config.paths.DataDir() / StoreFileName);
    world.AddSystem<StoreService>().Install(std::move(store));

    RegisterScenes(world.Scenes());
    return true;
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

} // namespace pombel
