#pragma once

#include <filesystem>
#include <string>

namespace pombel::test {

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& label = "pombel-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Runs the built game with the given arguments (test-made, trusted text) and
// returns its standard output; `exitCode` receives the exit status.
std::string RunGame(const std::string& arguments, int& exitCode);

} // namespace pombel::test
