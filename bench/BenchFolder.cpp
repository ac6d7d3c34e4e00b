/*
 * Derives a per-process scratch path, then recreates it empty on disk.
 */
#include "bench/BenchFolder.h"

#include <unistd.h>

#include <string>

namespace pombel {

std::filesystem::path BenchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("pombel_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    // Process ids get reused, so an earlier run's files could still be here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace pombel
