#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/net/WebRequest.h"

namespace pombel {

struct HttpCompletion {
    uint64_t id = 0;
    WebResponse response;
};

// Where a transport leaves finished requests for the main thread. The one
// lock of the network code lives here: transports push from their worker,
// HttpClient::Poll takes everything at once.
class HttpCompletionQueue {
public:
    void Push(uint64_t id, WebResponse response);
    std::vector<HttpCompletion> TakeAll();
    size_t Size() const;

private:
    mutable std::mutex mutex;
    std::vector<HttpCompletion> completions;
};

} // namespace pombel
