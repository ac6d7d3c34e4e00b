#pragma once

#include <filesystem>
#include <functional>

namespace pombel::test {

// Runs `body` where file permissions bind. As root (who reads and writes
// whatever the mode bits say) it runs in a child process as the user
// "nobody", with `folder` handed to that user first; its failures are
// reported in the test process. Otherwise it simply runs.
void RunUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body);

} // namespace pombel::test
