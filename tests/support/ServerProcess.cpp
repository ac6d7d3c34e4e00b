/*
 * Starts the server program as a child process, either to keep it running for a test or to run it
 * to its end and collect its output. For a running server, the constructor waits for the first
 * line on standard output and takes the port from it; Url needs that port, and Stop or the
 * destructor ends the child. Standard output comes through a pipe, while a running server's errors
 * go to a log file that LogText reads.
 */
#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "tests/support/TempFolder.h"

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace pombel::test {

namespace {

// Bounds that only stop a broken test from hanging (a sanitized server
// starts in well under a second).
constexpr int StartBoundMs = 20'000;
constexpr auto ExitBound = std::chrono::seconds(20);
constexpr auto ExitPoll = std::chrono::milliseconds(5);
constexpr const char* ListeningPrefix = "pombel-server listening on ";

std::vector<std::string> MergedEnvironment(const ServerProcess::Environment& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : extra)
            replaced = replaced || text.starts_with(name + "=");
        if (!replaced) merged.push_back(text);
    }
    for (const auto& [name, value] : extra)
        merged.push_back(name + "=" + value);
    return merged;
}

// The pointers lead into the strings, so the list must outlive them and stay unchanged. The null
// at the end is how posix_spawn finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The first line of `fd`, waiting at most the start bound; empty if none.
std::string ReadFirstLine(int fd) {
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(StartBoundMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, StartBoundMs) <= 0) break;
        // One byte at a time, so nothing after the line break is taken out of the pipe. A line cut
        // off by the child's exit counts as none.
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

} // namespace

std::filesystem::path ServerProcess::Executable() {
    return std::filesystem::path(POMBEL_BINARY_DIR) / "pombel-server";
}

ServerProcess::ServerProcess(const std::vector<std::string>& arguments,
                             const Environment& environment, const std::filesystem::path& logPath)
    : logFile(logPath) {
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // Appends, so servers started one after another can share a log.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);

    std::vector<std::string> args = {Executable().string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the pipe would never report its end if the
    // child exited early.
    close(pipeEnds[1]);
    // Stays open as long as this object: a server writing to a pipe without a reader would get
    // SIGPIPE. It is set before the check below so that the destructor closes it even if the start
    // failed.
    output = pipeEnds[0];
    if (spawned != 0) return;
    pid = child;

    firstLine = ReadFirstLine(output);
    if (firstLine.starts_with(ListeningPrefix)) {
        const size_t colon = firstLine.rfind(':');
        port = std::atoi(firstLine.c_str() + colon + 1);
    }
}

ServerProcess::~ServerProcess() {
    if (pid > 0) Stop(SIGTERM);
    if (output >= 0) close(output);
}

std::string ServerProcess::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int ServerProcess::Stop(int signal) {
    if (pid <= 0) return -1;
    kill(pid, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + ExitBound;
    pid_t done = 0;
    // With WNOHANG, 0 means the child is still running, its pid that it has ended.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(ExitPoll);
    }
    // The child outlasted the bound, so it is killed and then waited for, which leaves no zombie.
    // The result is -1, as for a child ended by a signal.
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -1;
    }
    // Forgets the pid once it is collected, as the system may give it to another process; a second
    // Stop then returns -1 without sending a signal.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::RunToEnd(const std::vector<std::string>& arguments, int& exitCode) {
    exitCode = -1;
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> args = {Executable().string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(args);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char chunk[4096];
        ssize_t got = 0;
        // Reads to the end of the pipe before waiting: a child with more output than the pipe
        // holds would block on writing and never exit.
        while ((got = read(pipeEnds[0], chunk, sizeof chunk)) > 0)
            output.append(chunk, static_cast<size_t>(got));
        int status = 0;
        // A child ended by a signal has no exit code, so exitCode keeps the -1 set at the start.
        if (waitpid(child, &status, 0) == child && WIFEXITED(status))
            exitCode = WEXITSTATUS(status);
    }
    close(pipeEnds[0]);
    return output;
}

std::string ServerProcess::LogText() const {
    return ReadBytes(logFile);
}

} // namespace pombel::test
