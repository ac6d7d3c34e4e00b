/*
 * Gives the store tests a private temp folder and a way to read and write whole files as raw
 * bytes. A folder is cleared and created when its object is made, and removed again when the
 * object goes.
 */
#include "tests/engine/store/StoreTestFiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace pombel::test {

TempFolder::TempFolder() {
    // Shared by all objects and atomic, so folders made on several threads still get different
    // numbers.
    static std::atomic<int> made{0};
    path = std::filesystem::temp_directory_path() /
           ("pombel-store-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored); // left over from a crashed run with this pid
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is not thrown, which from a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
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

} // namespace pombel::test
