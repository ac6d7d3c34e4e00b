#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/net/HttpCompletionQueue.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"

namespace pombel {

// The game's HTTP client. Requests run off the main thread (on the
// transport's one worker); their results come back only through Poll, which
// the main thread calls once a frame (NetSystem does). So a request's handle
// changes, and its callback runs, on the main thread alone: game code needs
// no locks.
//
// URLs go through HttpUrlPolicy first: https:// with certificate checks, or
// plain http:// to this machine only. A refused request is never sent; it
// completes with its reason as error text at the next Poll, and the reason
// is logged. Network and HTTP errors are not logged here: the caller knows
// whether they matter.
class HttpClient {
public:
    HttpClient() = default;
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `transport` null means the real network (libcurl on a worker thread).
    bool Create(const HttpClientDef& def = {}, std::unique_ptr<HttpTransport> transport = nullptr);
    // Stops the worker. Requests still running read as done with an error;
    // their callbacks do not run.
    void Destroy();
    bool IsValid() const { return transport != nullptr; }

    WebRequest Send(WebRequestDef def, WebRequestCallback onDone = {});
    WebRequest Get(std::string url, WebRequestCallback onDone = {}, WebRequestOptions options = {});
    // The form's fields, URL-encoded (see WebForm).
    WebRequest PostForm(std::string url, const WebForm& form, WebRequestCallback onDone = {},
                        WebRequestOptions options = {});
    // application/json; invalid UTF-8 in strings is replaced, never thrown on.
    WebRequest PostJson(std::string url, const nlohmann::json& body, WebRequestCallback onDone = {},
                        WebRequestOptions options = {});

    // Main thread: hands finished requests to their handles and runs their
    // callbacks, in the order the requests finished.
    void Poll();

    size_t PendingCount() const { return pending.size(); } // sent, not yet delivered
    size_t FinishedWaitingCount() const;                   // finished, waiting for Poll

private:
    struct Pending {
        std::shared_ptr<WebRequestState> state;
        WebRequestCallback onDone;
    };

    WebRequest CompleteLocally(std::string url, std::string error, WebRequestCallback onDone);

    HttpClientDef def;
    std::unique_ptr<HttpTransport> transport;
    std::shared_ptr<HttpCompletionQueue> completions = std::make_shared<HttpCompletionQueue>();
    std::unordered_map<uint64_t, Pending> pending; // main thread only
    uint64_t nextId = 1;
};

} // namespace pombel
