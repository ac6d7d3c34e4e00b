#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace pombel::fuzz {

// Fuzzing runs thousands of inputs a second: keep the log off the console.
void QuietLog();

// A property a target checks on what a reader accepted; a broken one is a
// finding, as a crash is.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A file of this process's own under the temp folder holding the input, for
// loaders that read files. Removed (with its folder) when the object goes.
class FuzzFile {
public:
    FuzzFile(std::string_view name, std::string_view bytes);
    ~FuzzFile();
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    const std::filesystem::path& Folder() const { return folder; }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path folder;
    std::filesystem::path path;
};

} // namespace pombel::fuzz
