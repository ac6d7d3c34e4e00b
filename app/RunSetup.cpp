#include "app/RunSetup.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/analytics/EventDump.h"
#include "engine/analytics/EventQueue.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/DurableWriter.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreDump.h"
#include "engine/store/StoreService.h"
#include "engine/ui/FontLibrary.h"
#include "engine/uirender/UiBridges.h"
#include "game/common/SavedKeys.h"
#include "game/game_state/SaveManager.h"
#include "scenes/SceneCatalog.h"
#include "scenes/arena/ArenaCatalog.h"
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
    return PrepareFolders(world, options) && PrepareGame(world, options);
}

bool PrepareFolders(World& world, const AppOptions& options) {
    ConfigService& config = world.AddSystem<ConfigService>();
    config.paths = ResolvePaths(options);
    // Without its folder a run would save nothing while looking fine.
    if (!config.paths.EnsureDataDir()) {
        std::fprintf(stderr, "pombel: cannot keep the saved game in %s (see the log above)\n",
                     config.paths.DataDir().c_str());
        return false;
    }
    // One game per data folder: a second one would count from the same
    // saved values and lose increments. It says so and exits.
    auto lock = std::make_unique<DataFolderLock>();
    std::string problem;
    switch (lock->Acquire(config.paths.DataDir(), problem)) {
    case DataFolderLock::Result::Locked:
        break;
    case DataFolderLock::Result::HeldElsewhere:
        Log::Error("Another copy of the game is running on the data folder {} ({}); this one "
                   "quits so that neither loses progress",
                   config.paths.DataDir().string(), problem);
        std::fprintf(stderr, "pombel: another copy of the game is using %s\n",
                     config.paths.DataDir().c_str());
        return false;
    case DataFolderLock::Result::Unavailable:
        Log::Warning("Cannot lock the data folder {} ({}); a second copy of the game on it "
                     "would go unnoticed",
                     config.paths.DataDir().string(), problem);
        break;
    }
    // Held by the store for the run, from before anything reads the folder.
    world.AddSystem<StoreService>().HoldLock(std::move(lock));
    Log::OpenFile(config.paths.DataDir());
    Log::Info("Random seed {}{}; replay with --seed {}", options.seed,
              options.seedGiven ? " (given)" : " (drawn)", options.seed);
    config.settings.Load(config.paths);
    return true;
}

bool PrepareGame(World& world, const AppOptions& options) {
    ConfigService& config = Config(world);
    // One writer thread for the store and the event queue keeps their writes
    // in one order; holding each frame's writes until its end commits an
    // event with the counter it reports.
    auto writer = std::make_shared<DurableWriter>(DurableWriterDef{.holdUntilReleased = true});
    auto store = std::make_unique<SqliteStore>();
    store->Open(SqliteStoreDef{.path = config.paths.DataDir() / StoreFileName, .writer = writer});
    StoreService& storeService = world.GetOrAddSystem<StoreService>();
    storeService.SetWriter(writer);
    storeService.Install(std::move(store));

    // Headless runs never touch the network: events stay in the local queue.
    HttpClient* http = nullptr;
    if (!options.headless) http = &world.AddSystem<NetSystem>().Client();
    AnalyticsDef analytics;
    analytics.queue.path = config.paths.DataDir() / std::string(EventQueue::DefaultFileName);
    analytics.queue.writer = writer;
    // Headless, no endpoint: the uploader is off by design, not for a fault.
    if (!options.headless)
        analytics.upload.endpoint = config.settings.GetString("analytics_endpoint");
    world.AddSystem<AnalyticsSystem>(std::move(analytics), http);

    // The interface reaches the window and the renderer through its bridges.
    InstallUiBridges(world, !options.headless);

    // Templates (and the animation clips they use) before any scene builds.
    RegisterPrefabs(world);
    RegisterScenes(world.Scenes());
    return true;
}

void PrebakeAssets(World& world) {
    DefaultFont(world);
    Sounds(world);
}

void ApplyArenaChoice(World& world, const std::string& arena) {
    if (arena.empty()) return;
    KeyValueStore& store = Store(world);
    if (!store.HasKey(SavedKeys::GameVersion)) {
        SaveManager::SeedFirstLaunch(store, world.random);
        SaveManager::Migrate(store);
    }
    // The menu shows the chosen arena behind it too, as a choice in the
    // chooser would.
    StoreBatch choice;
    choice.SetString(SavedKeys::SelectedPlayLevel, arena);
    if (IsArenaName(arena)) choice.SetString(SavedKeys::SelectedLevel, BackdropSceneName(arena));
    store.Apply(choice);
    Log::Info("Arena {} chosen for this run", arena);
}

void RestoreSave(World& world, const std::vector<StoreEntry>& entries) {
    StoreBatch batch;
    for (const StoreEntry& entry : Store(world).Entries())
        batch.DeleteKey(entry.key);
    for (const StoreEntry& entry : entries) {
        if (entry.type == StoreValueType::Int) {
            batch.SetInt(entry.key, entry.intValue);
        } else {
            batch.SetString(entry.key, entry.textValue);
        }
    }
    Store(world).Apply(batch);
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
    const std::filesystem::path file = paths.DataDir() / std::string(EventQueue::DefaultFileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        std::fprintf(stderr, "pombel: no analytics events in %s\n", paths.DataDir().c_str());
        return 1;
    }
    std::fputs(DumpEventsJsonLines(file).c_str(), stdout);
    return 0;
}

} // namespace pombel
