#pragma once

#include <filesystem>

namespace pombel {

// An empty folder of this run's own under the temp folder, for benchmarks
// that write files: <temp>/pombel_bench_<name>_<pid>.
std::filesystem::path BenchFolder(const char* name);

} // namespace pombel
