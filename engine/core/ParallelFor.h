#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace pombel {

// Calls work(i) for every i below `count`, spread over up to `maxThreads`
// threads (the caller's among them) and returns when all are done. Each i is
// done by one thread alone, so results written to slot i never depend on the
// thread count. For start-up baking only: it starts threads per call.
template <typename Work> void ParallelFor(size_t count, unsigned maxThreads, Work&& work) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(
        std::min<size_t>({count, static_cast<size_t>(hardware), static_cast<size_t>(maxThreads)}));
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(drain);
    drain();
    for (auto& worker : workers)
        worker.join();
}

} // namespace pombel
