#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"

namespace pombel::test {

// A world as a run of the game has it, headless: an in-memory saved game and
// the analytics services on a temporary queue. The game's singletons live in
// the world, so a new world starts as a fresh process would.
class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Makes a fresh world (as after a restart of the process, the store kept).
    void Relaunch();

    World& GetWorld() { return *world; }
    KeyValueStore& GetStore();
    AnalyticsSystem& GetAnalytics();
    // Names of the app events logged so far, oldest first.
    std::vector<std::string> EventNames();
    // Parameters of the last app event named `name` (empty when none).
    nlohmann::json LastEvent(const std::string& name);

    // Called after every write the game makes to its store, with the key.
    std::function<void(std::string_view key)> onStoreWrite;
    // Called once per commit (a single write or a whole batch), with the keys
    // it sets in order: what a kill can leave only all of or none of.
    std::function<void(const std::vector<std::string>& keys)> onStoreCommit;

    TempFolder folder{"pombel-game"};
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<World> world;
};

} // namespace pombel::test
