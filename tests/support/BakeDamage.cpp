/*
 * Damages bake cache entry files in set ways and reads back what identifies an entry, for tests of
 * how the cache copes with bad files. BakeDamages pairs a name with each function that rewrites a
 * file in place. BakeFiles finds the entries to damage, and ReadBakeStamp shows the version and
 * key an entry holds.
 */
#include "tests/support/BakeDamage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/resources/BakeCache.h"
#include "tests/support/TempFolder.h"

namespace pombel::test {

namespace {

namespace fs = std::filesystem;

// Where the entry header keeps the baking code's version and the key.
constexpr size_t VersionOffset = 12;
constexpr size_t KeyOffset = 16;

void Truncate(const fs::path& file) {
    std::string bytes = ReadBytes(file);
    // Integer division drops a third, rounded down: 100 bytes become 67.
    bytes.resize(bytes.size() - bytes.size() / 3);
    WriteBytes(file, bytes);
}

void FlipLastByte(const fs::path& file) {
    std::string bytes = ReadBytes(file);
    // XOR with a nonzero value is sure to change the byte while the length stays the same. The
    // file must not be empty.
    bytes.back() = static_cast<char>(bytes.back() ^ 0x5A);
    WriteBytes(file, bytes);
}

// Adds one to the 32-bit value at the offset, wrapping to 0 at its maximum, so it always differs.
// The file must reach four bytes past the offset; memcpy avoids any alignment demand.
void BumpField(const fs::path& file, size_t offset) {
    std::string bytes = ReadBytes(file);
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    ++value;
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
    WriteBytes(file, bytes);
}

void OtherVersion(const fs::path& file) {
    BumpField(file, VersionOffset);
}

void OtherKey(const fs::path& file) {
    BumpField(file, KeyOffset);
}

void NotAnEntry(const fs::path& file) {
    WriteBytes(file, "this is not a bake cache entry");
}

} // namespace

const std::vector<BakeDamage>& BakeDamages() {
    static const std::vector<BakeDamage> damages = {
        {"Truncated", Truncate}, {"FlippedByte", FlipLastByte}, {"OtherVersion", OtherVersion},
        {"OtherKey", OtherKey},  {"NotAnEntry", NotAnEntry},
    };
    return damages;
}

BakeStamp ReadBakeStamp(const fs::path& entryFile) {
    const std::string bytes = ReadBytes(entryFile);
    BakeStamp stamp;
    // A file too short for a header yields the default stamp, and the copies below stay within the
    // bytes read.
    if (bytes.size() < BakeCache::HeaderBytes) return stamp;
    std::memcpy(&stamp.version, bytes.data() + VersionOffset, sizeof(stamp.version));
    std::memcpy(&stamp.key, bytes.data() + KeyOffset, sizeof(stamp.key));
    return stamp;
}

std::vector<fs::path> BakeFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (item.path().extension() == BakeCache::FileExtension) files.push_back(item.path());
    }
    // Directory order is unspecified, so sorting makes results comparable between calls.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace pombel::test
