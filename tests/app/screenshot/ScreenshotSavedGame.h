#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pombel {
class KeyValueStore;
}

namespace pombel::test {

// A saved game in `dataDir` as the game's first start leaves it (a short
// headless run seeds it), then changed by `edit`, for a windowed run to
// start on.
bool SeedSavedGame(const std::filesystem::path& dataDir,
                   const std::function<void(KeyValueStore&)>& edit);

// A returning player's saved game: the fighter named and the first start's
// reward popup answered, so nothing covers the menu.
void ReturningPlayer(KeyValueStore& store);

// The battle pass reward of every level, level 1 first, from the game's data.
std::vector<std::string> LevelRewards();

// The rewards of levels 1 to `level` as the game saves them once collected.
std::string CollectedUpTo(int level);

} // namespace pombel::test
