#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace pombel {

// A scripted network for unit tests: no thread, no socket. Each request is
// answered from the responses queued for its URL (oldest first), else by the
// responder, else with a connection error. While held, requests wait until
// Release; either way the answer reaches the game only at the client's next
// Poll, as with the real network.
class FakeHttpTransport : public HttpTransport {
public:
    using Responder = std::function<WebResponse(const WebRequestDef&)>;

    bool Start(const HttpClientDef& def, std::shared_ptr<HttpCompletionQueue> done) override;
    void Stop() override;
    void Submit(HttpJob job) override;

    // Answers the next request to `url` (normalised form, e.g. "https://a.test/x").
    void Respond(const std::string& url, WebResponse response);
    void SetResponder(Responder responder);
    void SetHold(bool hold);
    void Release(); // answers every held request

    const std::vector<WebRequestDef>& Sent() const { return sent; }
    size_t HeldCount() const { return held.size(); }

private:
    void Answer(const HttpJob& job);

    std::shared_ptr<HttpCompletionQueue> done;
    std::map<std::string, std::deque<WebResponse>> scripted;
    Responder responder;
    bool hold = false;
    std::vector<HttpJob> held;
    std::vector<WebRequestDef> sent;
};

} // namespace pombel
