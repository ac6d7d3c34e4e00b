// A recording made in the real window, with its real frame times, plays
// back headless frame for frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

namespace pombel {
namespace {

TEST(WindowedRecording, KeepsEveryFramesStepAndReplaysHeadless) {
    if (!test::VirtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempFolder folder;
    const std::filesystem::path file = folder / "window.rec";
    const int code = test::RunUnderVirtualDisplay(
        {std::string(POMBEL_BINARY_DIR) + "/pombel", "--screenshot", (folder / "shot.png").string(),
         "--after", "1", "--seed", "7", "--record", file.string(), "--data-dir",
         (folder / "data").string()});
    ASSERT_EQ(code, 0);

    const std::string recording = test::ReadBytes(file);
    EXPECT_TRUE(recording.starts_with("pombel-replay 1 seed 7 scene Menu arena - rounds 0 "))
        << recording.substr(0, 200);
    std::smatch last;
    ASSERT_TRUE(std::regex_search(recording, last, std::regex("\nframes (\\d+)\n$")));
    const int frames = std::stoi(last[1]);
    EXPECT_GT(frames, 10);
    // Real frames never all last exactly the headless step.
    EXPECT_TRUE(std::regex_search(recording, std::regex("\n\\d+ step [0-9.e-]+\n")));

    int exitCode = -1;
    std::string errors;
    test::RunGame("--headless --replay " + file.string(), exitCode, errors);
    EXPECT_EQ(exitCode, 0) << errors;
}

} // namespace
} // namespace pombel
