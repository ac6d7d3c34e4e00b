#include "game/game_state/SaveManager.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"

namespace pombel {

namespace {
constexpr const char* DefaultGear =
    "weapon_default,head_default,chest_default,legs_default,feet_default";
constexpr const char* FirstBackdrop = "Forest (Menu)";
constexpr const char* FirstArena = "Forest";
} // namespace

void SaveManager::Awake() {
    KeyValueStore& store = Store(GetWorld());
    SeedFirstLaunch(store, GetWorld().random);
    Migrate(store);
}

// The order and the repeated keys are those of the first released layout;
// other tools compare stores written this way. One batch: a kill part-way
// must not leave a store that later launches take as seeded.
void SaveManager::SeedFirstLaunch(KeyValueStore& store, Random& random) {
    using namespace SavedKeys;
    if (store.HasKey(GameVersion)) return;
    StoreBatch seed;
    seed.SetInt(GameVersion, 0);
    seed.SetString(UnlockedBattlePassItems, "");
    seed.SetInt(Level, 1);
    seed.SetInt(GamesCount, 0);
    seed.SetString(PlayerName,
                   fmt::format("Pombel{:04d}", random.Range(PlayerNumberMin, PlayerNumberEnd)));
    seed.SetInt(GamesCount, 0);
    seed.SetInt(Gutos, 0);
    seed.SetInt(Crowns, 0);
    seed.SetString(CurrentGear, DefaultGear);
    seed.SetString(UnlockedGear, DefaultGear);
    seed.SetString(UnlockedBattlePassItems, "");
    seed.SetInt(AccumulatedExperience, 0);
    seed.SetString(SelectedLevel, FirstBackdrop);
    seed.SetString(SelectedPlayLevel, FirstArena);
    seed.SetInt(MaxCombo, 0);
    store.Apply(seed);
}

void SaveManager::Migrate(KeyValueStore& store) {
    using namespace SavedKeys;
    if (store.GetInt(GameVersion, 0) != 0) return;
    StoreBatch migration;
    migration.SetInt(GameVersion, CurrentVersion);
    migration.SetInt(AppLaunches, 1);
    migration.SetInt(ShopButtonClicks, 0);
    migration.SetInt(BattlePassButtonClicks, 0);
    migration.SetInt(SettingsButtonClicks, 0);
    store.Apply(migration);
}

} // namespace pombel
