/*
 * Forks a child that gives up root, runs the check there and turns its exit code back into a gtest
 * result in the parent; without root the check runs directly in the caller's process.
 */
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pombel::test {

namespace {

// The traditional id of "nobody".
constexpr uid_t NobodyId = 65534;
constexpr int BodyPassed = 0;
constexpr int BodyFailed = 1;
constexpr int CannotDrop = 2;

void HandOver(const std::filesystem::path& folder) {
    std::error_code error;
    ::chown(folder.c_str(), NobodyId, NobodyId);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        ::lchown(entry.path().c_str(), NobodyId, NobodyId);
}

} // namespace

void RunUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    HandOver(folder);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Groups are dropped first: once setuid has given up root, the process may no longer
        // change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
            ::_exit(CannotDrop);
        // Failures are recorded in the child's own copy of memory, so the exit code has to carry
        // them to the parent.
        body();
        ::_exit(testing::Test::HasFailure() ? BodyFailed : BodyPassed);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged check ended with status " << status;
    ASSERT_NE(WEXITSTATUS(status), CannotDrop) << "cannot become the user nobody";
    EXPECT_EQ(WEXITSTATUS(status), BodyPassed) << "the unprivileged check failed (see above)";
}

} // namespace pombel::test
