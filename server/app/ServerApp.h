#pragma once

namespace pombel::server {

// The pombel-server command: serves the game's backend until SIGINT or
// SIGTERM, or with --report prints what a database holds. The exit code
// is 0 after a clean stop or a report, 1 when it could not start (the
// command line's own codes for a wrong one).
class ServerApp {
public:
    static constexpr const char* DefaultListen = "127.0.0.1:8470";
    // The first line on standard output once requests are taken; scripts
    // and tests wait for it and read the port from it.
    static constexpr const char* ListeningLine = "pombel-server listening on ";

    static int Run(int argc, char** argv);
};

} // namespace pombel::server
