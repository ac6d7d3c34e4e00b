/*
 * Makes and clears temporary folders, reads and writes whole files as raw bytes, and runs the game
 * through the shell to collect its output. The RunGame that also returns errors combines them:
 * standard error goes to a file in a temporary folder, which is read back before the folder is
 * removed.
 */
#include "tests/support/TempFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace pombel::test {

TempFolder::TempFolder(const std::string& label) {
    // Shared by all objects of the process: the names end in the process id and 0, then 1, and so
    // on.
    static std::atomic<int> made{0};
    path = std::filesystem::temp_directory_path() /
           (label + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored); // left over from a crashed run with this pid
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative,
                                        std::string_view text) const {
    const std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, text);
    return file;
}

std::string ReadBytes(const std::filesystem::path& file) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// An exitCode of -1 means that the pipe could not be opened or the shell did not exit normally.
std::string RunCommand(const std::string& command, int& exitCode) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads to the end before pclose, so the command can't stall on a full pipe.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string GameCommand(const std::string& arguments) {
    // The shell splits and expands the arguments, so callers must quote what has to stay whole.
    return std::string(POMBEL_BINARY_DIR) + "/pombel " + arguments;
}

} // namespace

std::string RunGame(const std::string& arguments, int& exitCode) {
    return RunCommand(GameCommand(arguments) + " 2>/dev/null", exitCode);
}

std::string RunGame(const std::string& arguments, int& exitCode, std::string& errors) {
    const TempFolder folder("pombel-stderr");
    const std::filesystem::path file = folder / "stderr.txt";
    std::string output = RunCommand(GameCommand(arguments) + " 2>" + file.string(), exitCode);
    errors = ReadBytes(file);
    return output;
}

} // namespace pombel::test
