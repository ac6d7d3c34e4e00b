#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/store/SqliteStore.h"

namespace pombel::test {

// A player who named the fighter: a fresh install has the name panel over
// the menu, which would cover what a menu screenshot looks at.
inline void SeedNamedPlayer(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    SqliteStore store;
    ASSERT_EQ(store.Open({.path = dataDir / "store.db"}), SqliteStore::OpenResult::Opened);
    store.SetInt("PlayerNameChosen", 1);
}

} // namespace pombel::test
