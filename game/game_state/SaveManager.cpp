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
// other tools compare stores written this way.
void SaveManager::SeedFirstLaunch(KeyValueStore& store, Random& random) {
    using namespace SavedKeys;
    if (store.HasKey(GameVersion)) return;
    store.SetInt(GameVersion, 0);
    store.SetString(UnlockedBattlePassItems, "");
    store.SetInt(Level, 1);
    store.SetInt(GamesCount, 0);
    store.SetString(PlayerName,
                    fmt::format("Pombel{:04d}", random.Range(PlayerNumberMin, PlayerNumberEnd)));
    store.SetInt(GamesCount, 0);
    store.SetInt(Gutos, 0);
    store.SetInt(Crowns, 0);
    store.SetString(CurrentGear, DefaultGear);
    store.SetString(UnlockedGear, DefaultGear);
    store.SetString(UnlockedBattlePassItems, "");
    store.SetInt(AccumulatedExperience, 0);
    store.SetString(SelectedLevel, FirstBackdrop);
    store.SetString(SelectedPlayLevel, FirstArena);
    store.SetInt(MaxCombo, 0);
}

void SaveManager::Migrate(KeyValueStore& store) {
    using namespace SavedKeys;
    if (store.GetInt(GameVersion, 0) != 0) return;
    store.SetInt(GameVersion, CurrentVersion);
    store.SetInt(AppLaunches, 1);
    store.SetInt(ShopButtonClicks, 0);
    store.SetInt(BattlePassButtonClicks, 0);
    store.SetInt(SettingsButtonClicks, 0);
}

} // namespace pombel
