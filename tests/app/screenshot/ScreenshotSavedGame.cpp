/*
 * Prepares the saved game a windowed run starts on. SeedSavedGame has the game create its store,
 * then applies the caller's edit. ReturningPlayer is one such edit, and takes its collected
 * rewards from the levels table through CollectedUpTo.
 */
#include "tests/app/screenshot/ScreenshotSavedGame.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"
#include "game/common/SavedKeys.h"
#include "game/progression/IdList.h"
#include "tests/support/TempFolder.h"

namespace pombel::test {

bool SeedSavedGame(const std::filesystem::path& dataDir,
                   const std::function<void(KeyValueStore&)>& edit) {
    int code = -1;
    RunGame("--headless --frames 2 --data-dir " + dataDir.string(), code);
    if (code != 0) return false;
    SqliteStore store;
    if (store.Open(dataDir / "store.db") != SqliteStore::OpenResult::Opened) return false;
    edit(store);
    store.Close(); // waits for the writes
    return true;
}

std::vector<std::string> LevelRewards() {
    std::ifstream file(std::filesystem::path(POMBEL_SOURCE_DIR) / "resources" / "Progression" /
                       "levels.json");
    // With exceptions off, a missing or malformed file parses to a discarded value, which is no
    // object, so the list comes back empty.
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    std::vector<std::string> rewards;
    if (!table.is_object() || !table.contains("levels")) return rewards;
    // A level without a reward still adds an empty entry, keeping level n at index n - 1.
    for (const nlohmann::json& level : table["levels"])
        rewards.push_back(level.value("reward", ""));
    return rewards;
}

std::string CollectedUpTo(int level) {
    const std::vector<std::string> rewards = LevelRewards();
    std::string saved;
    // Level 6 appends indexes 0 to 5; a level past the table stops at its end.
    for (int i = 0; i < level && i < static_cast<int>(rewards.size()); ++i)
        saved = IdList::Append(saved, rewards[static_cast<size_t>(i)]);
    return saved;
}

void ReturningPlayer(KeyValueStore& store) {
    store.SetInt(SavedKeys::PlayerNameChosen, 1);
    store.SetString(SavedKeys::UnlockedBattlePassItems, CollectedUpTo(1));
}

} // namespace pombel::test
