/*
 * Turns the command line and the configuration into one of two jobs: a report from a database
 * opened read-only, or the HTTP service that runs until it is stopped. Serving goes in a fixed
 * order: check the address, open the database, block the stop signals, bind, print the listening
 * line, then serve on the calling thread while a second one waits for a signal. The database is
 * closed only after serving has ended and the waiter is joined. A step that fails returns its code
 * before the next one starts.
 */
#include "server/app/ServerApp.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "server/app/ListenAddress.h"
#include "server/app/ServerConfig.h"
#include "server/http/HttpService.h"
#include "server/report/ServerReport.h"
#include "server/storage/ServerDatabase.h"

namespace pombel::server {

namespace {

constexpr int StartFailed = 1;
constexpr int64_t MsPerSecond = 1000;
// A century either way: enough to try any date, far from overflowing.
constexpr int64_t MaxClockOffsetSeconds = 100LL * 366 * 24 * 3600;

struct CommandLine {
    std::string listen;
    std::filesystem::path database;
    // Optional, so that an offset of 0 given on the command line still wins over the configured
    // one.
    std::optional<int64_t> clockOffsetSeconds;
    bool report = false;
};

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// SIGINT and SIGTERM are blocked in every thread and taken by one waiter,
// which stops the service from an ordinary thread: no work happens inside
// a signal handler.
class StopSignals {
public:
    explicit StopSignals(HttpService& service) {
        waiter = std::thread([this, &service] {
            const sigset_t set = StopSignalSet();
            int signal = 0;
            // Takes a signal that is already pending too, so one that came between Block and this
            // thread's start is not lost.
            sigwait(&set, &signal);
            if (!done) {
                Log::Info("pombel-server: stopping ({})", signal == SIGINT ? "SIGINT" : "SIGTERM");
                service.Stop();
            }
        });
    }
    ~StopSignals() {
        // The service ended on its own: wake the waiter with a signal of its own.
        done = true;
        // done is set before the signal goes out, so the waiter it wakes leaves the service alone.
        // Without the signal, join would wait for ever on a sigwait that nothing ends.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Before any thread starts, so that every thread inherits the mask. A
    // shell starts background jobs with SIGINT ignored; the server still
    // stops on it.
    static void Block() {
        // An ignored signal can be dropped instead of staying pending for sigwait, so the default
        // action comes back first; the mask then keeps that action from ending the process.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        const sigset_t set = StopSignalSet();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }

private:
    std::atomic<bool> done{false};
    std::thread waiter;
};

// The first path that is not empty wins: command line, configuration, then the default in the data
// folder. Report and Serve both ask here, so they agree on the file.
std::filesystem::path DatabasePath(const CommandLine& line, const ServerConfig& config) {
    if (!line.database.empty()) return line.database;
    if (!config.database.empty()) return config.database;
    return ServerConfig::DefaultDatabase();
}

int Report(const std::filesystem::path& path) {
    ServerDatabase database;
    ServerDatabaseDef def;
    def.path = path;
    def.readOnly = true;
    if (!database.Open(def)) {
        std::cerr << "pombel-server: cannot read " << database.Error() << "\n";
        return StartFailed;
    }
    ServerReport::Write(database, std::cout);
    return 0;
}

int Serve(const CommandLine& line, const ServerConfig& config) {
    const std::string listenText = !line.listen.empty()     ? line.listen
                                   : !config.listen.empty() ? config.listen
                                                            : ServerApp::DefaultListen;
    const std::optional<ListenAddress> address = ListenAddress::Parse(listenText);
    if (!address) {
        Log::Error("pombel-server: \"{}\" is not HOST:PORT", listenText);
        return StartFailed;
    }
    if (!address->IsLoopback()) {
        Log::Warning("pombel-server: listening on {}, beyond this machine, over plain HTTP",
                     address->Text());
    }

    ServerDatabaseDef databaseDef;
    databaseDef.path = DatabasePath(line, config);
    // A folder that cannot be made is not reported here: opening the database in it fails next,
    // and that error is the one logged.
    std::error_code ignored;
    if (databaseDef.path.has_parent_path())
        std::filesystem::create_directories(databaseDef.path.parent_path(), ignored);
    // Declared before the service, which keeps a pointer to it, so on every return the service is
    // destroyed first.
    ServerDatabase database;
    if (!database.Open(databaseDef)) {
        Log::Error("pombel-server: cannot open {}", database.Error());
        return StartFailed;
    }

    StopSignals::Block();
    HttpServiceDef serviceDef;
    serviceDef.database = &database;
    serviceDef.credentials = UploadCredentials(config.apiKey, config.appId);
    serviceDef.clockOffsetMs =
        line.clockOffsetSeconds.value_or(config.clockOffsetSeconds) * MsPerSecond;
    HttpService service(serviceDef);
    const int port = service.Bind(address->host, address->port);
    if (port < 0) {
        Log::Error("pombel-server: cannot listen on {}", address->Text());
        return StartFailed;
    }
    // For a requested port 0 this holds the port that was really bound, so the listening line
    // shows one that clients can use.
    const ListenAddress bound{address->host, port};
    Log::Info("pombel-server: database {}{}", databaseDef.path.string(),
              serviceDef.credentials.Required() ? ", uploads need their key" : "");
    // endl flushes, so a script reading through a pipe gets the line at once and not when a buffer
    // fills.
    std::cout << ServerApp::ListeningLine << bound.Text() << std::endl;

    bool served = false;
    {
        // The inner scope joins the waiter before the database is closed, whether Run ended by a
        // signal or on its own.
        StopSignals signals(service);
        served = service.Run();
    }
    database.Close();
    if (!served) {
        Log::Error("pombel-server: stopped serving on {}", bound.Text());
        return StartFailed;
    }
    Log::Info("pombel-server: stopped");
    return 0;
}

} // namespace

int ServerApp::Run(int argc, char** argv) {
    CommandLine line;
    CLI::App cli{"pombel-server: the game's backend (time service, feedback, analytics)"};
    cli.add_option("--listen", line.listen,
                   std::string("HOST:PORT to listen on (default ") + DefaultListen +
                       "; port 0 picks a free one)");
    cli.add_option("--db", line.database,
                   "the SQLite file (default <XDG data>/pombel-server/" +
                       std::string(ServerConfig::DatabaseFileName) + ")");
    cli.add_option("--clock-offset", line.clockOffsetSeconds,
                   "seconds added to the time service's clock")
        ->check(CLI::Range(-MaxClockOffsetSeconds, MaxClockOffsetSeconds));
    cli.add_flag("--report", line.report, "print what the database holds and exit");
    try {
        // Asking for help arrives as a ParseError as well; exit prints the matching text and gives
        // the code, 0 for help.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    const ServerConfig config = ServerConfig::Load();
    if (line.report) return Report(DatabasePath(line, config));
    return Serve(line, config);
}

} // namespace pombel::server
