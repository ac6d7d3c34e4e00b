/*
 * Gives the fuzz targets a quiet log and a temporary file that lives as long as its FuzzFile
 * object.
 */
#include "fuzz/FuzzInput.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"

namespace pombel::fuzz {

void QuietLog() {
    Log::SetConsole(false);
}

FuzzFile::FuzzFile(std::string_view name, std::string_view bytes) {
    folder = std::filesystem::temp_directory_path() / ("pombel-fuzz-" + std::to_string(::getpid()));
    path = folder / name;
    // A name may hold folders, as "Items/Record.json" does, so the file's parent is created, not
    // just folder.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

FuzzFile::~FuzzFile() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

} // namespace pombel::fuzz
