#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/input/UploadCredentials.h"
#include "server/storage/ServerDatabase.h"

namespace httplib {
class Server;
}

namespace pombel::server {

struct HttpServiceDef {
    ServerDatabase* database = nullptr; // must outlive the service
    UploadCredentials credentials;
    ServerClock clock = SystemClockMs; // the time service's clock
    int64_t clockOffsetMs = 0;         // added to it (tests, trying the shop's rotation)
    size_t formMaxBytes = 64 * 1024;
    size_t batchMaxBytes = 1024 * 1024;
    size_t threads = 8;
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds writeTimeout{5};
};

// The game's backend over HTTP/1.1:
// - GET /api/ip: the time service (TimeAnswer);
// - POST /dev/contact-us: a feedback form (FeedbackForm), stored; 201;
// - POST /api/events: an analytics batch (EventBatch), stored whole; 200.
// A refused request gets a JSON {"error": "..."} with the status: 400 for
// a bad form or batch, 401 for missing or wrong upload credentials, 404 for
// another path, 405 for another method, 413 for a body over its limit, 415
// for another content type, 500 when storing failed. Every connection
// serves one request and closes, so the rest of a refused body is never
// read as a request of its own. Handlers run on a pool of `threads`.
class HttpService {
public:
    static constexpr const char* TimePath = "/api/ip";
    static constexpr const char* FeedbackPath = "/dev/contact-us";
    static constexpr const char* EventsPath = "/api/events";

    explicit HttpService(HttpServiceDef def);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Listens on `host`; port 0 picks a free one. The bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not serve at all. Returns at
    // once when Stop came first.
    bool Run();
    // Any thread, also before Run has begun: stops taking connections,
    // lets running requests finish.
    void Stop();

private:
    void AddRoutes();

    HttpServiceDef def;
    std::unique_ptr<httplib::Server> http;
    std::atomic<bool> entered{false};
    std::atomic<bool> stopRequested{false};
};

} // namespace pombel::server
