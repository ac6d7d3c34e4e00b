#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pombel {

enum class HttpMethod { Get, Post };

// Defaults suit a phone on a slow network: give up on a host that does not
// answer within 10 s, and on the whole exchange after 30 s.
inline constexpr std::chrono::milliseconds DefaultConnectTimeout{10'000};
inline constexpr std::chrono::milliseconds DefaultTotalTimeout{30'000};

struct WebRequestOptions {
    std::chrono::milliseconds connectTimeout = DefaultConnectTimeout;
    std::chrono::milliseconds totalTimeout = DefaultTotalTimeout; // connect + send + answer
    std::vector<std::pair<std::string, std::string>> headers;     // extra request headers
};

// One HTTP request as the game asks for it.
struct WebRequestDef {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;        // POST only
    std::string contentType; // POST only; sent as Content-Type
    WebRequestOptions options;
};

// What came back. `error` is empty only for a 2xx answer; otherwise it holds
// the network error or the status line ("HTTP/1.1 500 Internal Server Error").
struct WebResponse {
    long statusCode = 0; // 0 when no answer arrived
    std::string body;
    std::string error;
};

// Shared by a WebRequest handle and the client that runs it. Everything but
// `cancelled` is read and written on the main thread only: the client copies
// the worker's result in during Poll.
struct WebRequestState {
    std::string url;
    bool done = false;
    WebResponse response;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};

// A handle to a request sent through HttpClient. Copies share the request.
// Read it on the main thread; it changes only inside HttpClient::Poll.
class WebRequest {
public:
    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : state(std::move(state)) {}

    bool IsValid() const { return state != nullptr; }
    bool IsDone() const { return state && state->done; }
    // Done with a 2xx answer and no network error.
    bool Succeeded() const { return IsDone() && state->response.error.empty(); }
    long StatusCode() const { return state ? state->response.statusCode : 0; }
    const std::string& Body() const;
    const std::string& Error() const;
    const std::string& Url() const;

    // Stops waiting for the answer: the request reads as done with the error
    // "Request cancelled" and its callback never runs. Safe to call on a
    // finished request (nothing changes).
    void Cancel();

private:
    std::shared_ptr<WebRequestState> state;
};

using WebRequestCallback = std::function<void(const WebRequest&)>;

} // namespace pombel
