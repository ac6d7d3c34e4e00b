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
    explicit TempFolder(const std::string& label = "pombel-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(std::string_view name) const { return path / name; }
    // Writes `text` to a file below the folder (making its folders); returns its path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const;

private:
    std::filesystem::path path;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Runs the built game with the given arguments (test-made, trusted text) and
// returns its standard output; `exitCode` receives the exit status.
std::string RunGame(const std::string& arguments, int& exitCode);
// The same, with what the game wrote to its standard error in `errors`.
std::string RunGame(const std::string& arguments, int& exitCode, std::string& errors);

} // namespace pombel::test
