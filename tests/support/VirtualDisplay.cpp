/*
 * Looks for xvfb-run on PATH and runs a command under it, with hand-built argument and environment
 * arrays. The caller blocks until the child ends.
 */
#include "tests/support/VirtualDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pombel::test {

namespace {

// Parallel runs of "xvfb-run -a" race for the first free display number;
// starting each search at a number of its own keeps them apart.
constexpr int FirstDisplay = 200;
constexpr int DisplaySpread = 500;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string all = path;
    size_t start = 0;
    // With "/bin:/usr/bin" (13 characters) the entries start at 0 and 5; the last one ends at 13,
    // so start becomes 14 and the loop stops.
    while (start <= all.size()) {
        const size_t end = std::min(all.find(':', start), all.size());
        const std::filesystem::path candidate =
            std::filesystem::path(all.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool VirtualDisplayAvailable() {
    return OnPath("xvfb-run");
}

int RunUnderVirtualDisplay(const std::vector<std::string>& command) {
    // Process 1234 starts its search at display 200 + 1234 % 500 = 434.
    std::vector<std::string> args = {
        "xvfb-run", "-a",
        "-n",       std::to_string(FirstDisplay + getpid() % DisplaySpread),
        "-s",       "-screen 0 1280x1024x24"};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // Stands when the variable is unset; otherwise the caller's options are kept and the leak
    // setting goes last, overriding an earlier one.
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("ASAN_OPTIONS="))
            asan = entry + ":detect_leaks=0";
        else
            env.push_back(entry);
    }
    env.push_back(asan);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace pombel::test
