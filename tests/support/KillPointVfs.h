#pragma once

#include <cstdint>
#include <functional>

namespace pombel::test {

// SQLite's file system with a counter on every point at which a file's bytes
// change or reach the disk (write, truncate, sync), on every file. Installed
// as the default, it kills the process (SIGKILL, as a crash would) on the
// N-th point; N = 0 only counts. For a child process of a test.
class KillPointVfs {
public:
    static void Install(uint64_t killAt);
    static uint64_t Points();
};

// Runs `launch` in a child process killed at its N-th point, for N = 1, 2,
// ... until a child gets through without being killed; `check(N)` runs in
// the test process after each kill. Returns how many points the whole
// launch has (0 when the children misbehave; the failure is reported).
// At most `maxPoints` are tried.
uint64_t ForEachKillPoint(const std::function<void()>& launch,
                          const std::function<void(uint64_t point)>& check,
                          uint64_t maxPoints = 2000);

} // namespace pombel::test
