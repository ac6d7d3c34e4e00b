#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pombel::test {

// The ways a bake cache entry goes bad, for tests that check it is rebuilt.
struct BakeDamage {
    const char* name;
    void (*apply)(const std::filesystem::path& entryFile);
};

// Truncated, a flipped payload byte, another code version, another key,
// and a file that is not an entry at all.
const std::vector<BakeDamage>& BakeDamages();

// The code version and key an entry file was written under.
struct BakeStamp {
    uint32_t version = 0;
    uint64_t key = 0;
};
BakeStamp ReadBakeStamp(const std::filesystem::path& entryFile);

// Every "*.bake" file directly in the folder, sorted.
std::vector<std::filesystem::path> BakeFiles(const std::filesystem::path& folder);

} // namespace pombel::test
