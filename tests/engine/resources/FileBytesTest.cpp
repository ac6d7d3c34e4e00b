/*
 * Checks reading a file whole under a byte limit, and replacing a file atomically. A table pairs
 * each kind of unreadable path with a piece of the error it must produce, and one parameterized
 * test runs them all. Failures come back as an empty or false result with the reason in the error
 * string.
 */
#include "engine/resources/FileBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

namespace fs = std::filesystem;

struct Unreadable {
    const char* name;
    // Makes the path in the running test's own folder, or ignores the folder for fixed system
    // paths. A plain function pointer suffices because the lambdas capture nothing.
    fs::path (*make)(const test::TempFolder& folder);
    const char* reason; // part of the error
};

const Unreadable UnreadableCases[] = {
    {"Missing", [](const test::TempFolder& f) { return f / "missing.ttf"; }, "not found"},
    {"Folder", [](const test::TempFolder& f) { return f.Path(); }, "is a folder"},
    {"Device", [](const test::TempFolder&) { return fs::path("/dev/zero"); }, "not a regular file"},
    {"PipeWithoutWriter",
     [](const test::TempFolder& f) {
         const fs::path pipe = f / "pipe";
         // Opening a pipe for reading normally blocks until a writer opens it too. None does here,
         // so a plain blocking open would hang the test.
         mkfifo(pipe.c_str(), 0600);
         return pipe;
     },
     "not a regular file"},
    // A regular file whose read fails at once.
    {"ReadError", [](const test::TempFolder&) { return fs::path("/proc/self/mem"); },
     "Input/output error"},
    {"TooLarge", [](const test::TempFolder& f) { return f.Write("big", std::string(200, 'x')); },
     "too large"},
};

class UnreadableFile : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableFile, GivesNothingAndSaysWhyWithoutThrowingOrBlocking) {
    test::TempFolder folder;
    const fs::path path = GetParam().make(folder);
    std::string error;
    // The limit of 100 is what makes the 200-byte TooLarge file fail.
    EXPECT_FALSE(ReadFileBytes(path, 100, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableFile, ::testing::ValuesIn(UnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFileBytes, ReadsAWholeFileAndFilesThatReportNoSize) {
    test::TempFolder folder;
    std::string error;
    const auto bytes = ReadFileBytes(folder.Write("a.bin", "abc"), 100, error);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");
    // Files under /proc say they are empty and still have bytes.
    const auto status = ReadFileBytes("/proc/self/status", 1 << 20, error);
    ASSERT_TRUE(status) << error;
    // A reader that trusted the reported size of 0 would return no bytes here.
    EXPECT_FALSE(status->empty());
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
    test::TempFolder folder;
    const fs::path file = folder.Write("entry", "old bytes");
    const std::string text = "new";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(
        file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error));
    // The new text is shorter than the old on purpose: overwriting in place without truncating
    // would leave "new bytes".
    EXPECT_EQ(test::ReadBytes(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, FailsWithAReasonWhereNoFileCanBe) {
    test::TempFolder folder;
    std::string error;
    // None of the parent folders exist, and the write must report that instead of creating them.
    EXPECT_FALSE(WriteFileAtomically(folder / "no" / "such" / "folder" / "entry", {}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace pombel
