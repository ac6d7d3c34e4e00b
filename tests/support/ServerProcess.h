#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace pombel::test {

// The built pombel-server run as its own process for a test: started with
// the given arguments and extra environment, ready once it printed its
// listening line (the port is read from it), stopped with SIGTERM. Its
// standard error (the request log) goes to a file the test can read.
class ServerProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Waits for the listening line; IsRunning() is false when none came.
    ServerProcess(const std::vector<std::string>& arguments, const Environment& environment,
                  const std::filesystem::path& logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool IsRunning() const { return pid > 0 && port > 0; }
    int Port() const { return port; }
    const std::string& FirstLine() const { return firstLine; }
    std::string Url(const std::string& path) const;

    // Sends `signal`, waits for the exit; the exit code, or -1 when it did
    // not exit on its own (then it is killed) or died of a signal.
    int Stop(int signal);
    std::string LogText() const;

    static std::filesystem::path Executable();
    // Runs the server to its end (a report, a refused start); its standard
    // output, with the exit code (-1 for a signal) in `exitCode`.
    static std::string RunToEnd(const std::vector<std::string>& arguments, int& exitCode);

private:
    pid_t pid = -1;
    int output = -1;
    int port = 0;
    std::string firstLine;
    std::filesystem::path logFile;
};

} // namespace pombel::test
