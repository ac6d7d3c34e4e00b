#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pombel::test {

// A folder of its own under the system temp folder, removed with everything
// in it when the object goes. Unique per process and per object, so tests
// running side by side never share one.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(std::string_view name) const { return path / name; }

private:
    std::filesystem::path path;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

} // namespace pombel::test
