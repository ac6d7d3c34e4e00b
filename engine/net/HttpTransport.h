#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/HttpCompletionQueue.h"
#include "engine/net/WebRequest.h"

namespace pombel {

struct HttpClientDef {
    std::string userAgent = "Pombel/1.0";
    // Answers larger than this are cut off with an error, so a broken server
    // cannot fill the phone's memory.
    size_t maxResponseBytes = 16u * 1024u * 1024u;
    // CA bundle for https://; empty uses the system's.
    std::string caBundlePath;
};

// A request the client has checked (URL policy, headers) and hands on.
struct HttpJob {
    uint64_t id = 0;
    WebRequestDef def; // def.url is the normalised URL
    bool loopback = false;
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

// Moves HTTP requests over a network. The real one runs libcurl on a worker
// thread; the fake one answers from a script for unit tests. Whatever the
// transport, every submitted job ends with exactly one push to the
// completion queue (unless the transport is stopped first).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    virtual bool Start(const HttpClientDef& def, std::shared_ptr<HttpCompletionQueue> done) = 0;
    // Drops unfinished jobs without completing them; no push after it returns.
    virtual void Stop() = 0;
    // Main thread.
    virtual void Submit(HttpJob job) = 0;
};

} // namespace pombel
