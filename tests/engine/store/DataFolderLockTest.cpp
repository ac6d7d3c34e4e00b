/*
 * Checks who can hold the lock on a data folder: one holder at a time, with a refusal that names
 * the holder's process id. The second test forks a child and steps it through two pipes, so that
 * the parent tries the lock while the child has it and again after the child has ended. The last
 * test covers a folder where the lock file cannot be created.
 */
#include "engine/store/DataFolderLock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pombel {
namespace {

using Result = DataFolderLock::Result;

TEST(DataFolderLock, ASecondHolderIsRefusedAndToldWhoHoldsIt) {
    test::TempFolder folder;
    std::string problem;
    DataFolderLock first;
    ASSERT_EQ(first.Acquire(folder.Path(), problem), Result::Locked);
    EXPECT_TRUE(first.IsHeld());

    DataFolderLock second;
    // Both objects live in one process, so the lock must conflict even there, and the id in the
    // message is the test's own.
    EXPECT_EQ(second.Acquire(folder.Path(), problem), Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(problem, "held by process " + std::to_string(::getpid()));

    first.Release();
    EXPECT_EQ(second.Acquire(folder.Path(), problem), Result::Locked);
}

TEST(DataFolderLock, TheLockGoesWithTheProcessThatHeldIt) {
    test::TempFolder folder;
    // The child reports on ready, then blocks on finish until the parent lets it exit.
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string ignored;
        DataFolderLock lock;
        const char held = lock.Acquire(folder.Path(), ignored) == Result::Locked ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &held, 1);
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(finish[0], &byte, 1);
        ::_exit(0); // no destructor: the system drops the lock
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    std::string problem;
    DataFolderLock mine;
    EXPECT_EQ(mine.Acquire(folder.Path(), problem), Result::HeldElsewhere);
    EXPECT_EQ(problem, "held by process " + std::to_string(child));

    const char go = 1;
    ASSERT_EQ(::write(finish[1], &go, 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // waitpid has returned, so the child's descriptors are closed and this retry cannot race with
    // its exit.
    EXPECT_EQ(mine.Acquire(folder.Path(), problem), Result::Locked);
    for (int end : {ready[0], ready[1], finish[0], finish[1]})
        ::close(end);
}

TEST(DataFolderLock, AReadOnlyFolderWithoutALockFileCannotBeLocked) {
    test::TempFolder temp;
    const auto folder = temp / "data";
    std::filesystem::create_directory(folder);
    // Permission bits do not stop root, so the chmod needs an ordinary user to have an effect.
    test::RunUnprivileged(temp.Path(), [&] {
        ::chmod(folder.c_str(), 0555);
        std::string problem;
        DataFolderLock lock;
        EXPECT_EQ(lock.Acquire(folder, problem), Result::Unavailable);
        EXPECT_NE(problem.find("pombel.lock"), std::string::npos) << problem;
        ::chmod(folder.c_str(), 0755);
    });
}

} // namespace
} // namespace pombel
