/*
 * Checks web requests, hands them to a transport and delivers the answers on the thread that calls
 * Poll. Send gives each request an id and a shared state, kept in the pending map, and the
 * transport pushes its answer under that id to the completion queue. Poll matches the two, fills
 * in the state and runs the callback. Refused requests take the same path through the queue, so
 * callers handle all failures alike.
 */
#include "engine/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpUrlPolicy.h"

namespace pombel {

namespace {

constexpr std::string_view JsonContentType = "application/json";

// A header with a line break would let text from outside add headers or
// split the request.
bool IsSafeHeaderText(std::string_view text) {
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

} // namespace

HttpClient::~HttpClient() {
    Destroy();
}

// Shuts down any earlier transport first; a null backend selects the libcurl one. If the start
// fails, transport stays null and Send answers each request with an error.
bool HttpClient::Create(const HttpClientDef& clientDef, std::unique_ptr<HttpTransport> backend) {
    Destroy();
    def = clientDef;
    if (!backend) backend = std::make_unique<CurlTransport>();
    completions = std::make_shared<HttpCompletionQueue>();
    if (!backend->Start(def, completions)) {
        Log::Error("HTTP client could not start; web requests will fail");
        return false;
    }
    transport = std::move(backend);
    return true;
}

// Stops the transport first, so no answer can arrive while the rest is settled. Answers already
// queued are still stored, and what remains gets the shutdown error. Callbacks are not run, but
// handles share the state and so read as done.
void HttpClient::Destroy() {
    if (!transport) return;
    transport->Stop();
    transport.reset();
    for (HttpCompletion& completion : completions->TakeAll()) {
        auto it = pending.find(completion.id);
        if (it == pending.end() || it->second.state->done) continue;
        it->second.state->done = true;
        it->second.state->response = std::move(completion.response);
    }
    for (auto& [id, entry] : pending) {
        if (entry.state->done) continue;
        entry.state->done = true;
        entry.state->response =
            WebResponse{0, {}, "HTTP client shut down before the request finished"};
    }
    pending.clear();
}

// Queues the error instead of calling back at once, so the caller has its WebRequest before the
// callback runs in a later Poll.
WebRequest HttpClient::CompleteLocally(std::string url, std::string error,
                                       WebRequestCallback onDone) {
    Log::Error(error);
    auto state = std::make_shared<WebRequestState>();
    state->url = std::move(url);
    const uint64_t id = nextId++;
    pending.emplace(id, Pending{state, std::move(onDone)});
    completions->Push(id, WebResponse{0, {}, std::move(error)});
    return WebRequest(state);
}

// Checks run from the URL to the transport, the headers and the content type, and the first
// failure decides the error. Messages and the state use the policy's display URL rather than the
// raw one.
WebRequest HttpClient::Send(WebRequestDef request, WebRequestCallback onDone) {
    const HttpUrlCheck check = HttpUrlPolicy::Check(request.url);
    if (!check.allowed) return CompleteLocally(check.displayUrl, check.error, std::move(onDone));
    if (!transport) {
        return CompleteLocally(check.displayUrl,
                               "Web request to " + check.displayUrl +
                                   " failed: the HTTP client is not running",
                               std::move(onDone));
    }
    for (const auto& [name, value] : request.options.headers) {
        // A colon would end the name early: "A:B" with value "c" would be sent as header "A" with
        // value "B: c".
        if (name.empty() || name.find(':') != std::string::npos || !IsSafeHeaderText(name) ||
            !IsSafeHeaderText(value)) {
            return CompleteLocally(check.displayUrl,
                                   "Refused web request to " + check.displayUrl +
                                       ": malformed header \"" + WebForm::EncodeComponent(name) +
                                       "\"",
                                   std::move(onDone));
        }
    }
    if (!IsSafeHeaderText(request.contentType)) {
        return CompleteLocally(check.displayUrl,
                               "Refused web request to " + check.displayUrl +
                                   ": malformed content type",
                               std::move(onDone));
    }

    auto state = std::make_shared<WebRequestState>();
    state->url = check.displayUrl;
    const uint64_t id = nextId++;
    // Entered before Submit, because a transport may push its answer before Submit returns and
    // Poll skips ids it cannot find.
    pending.emplace(id, Pending{state, std::move(onDone)});

    HttpJob job;
    job.id = id;
    job.def = std::move(request);
    // The transport gets the URL as the policy returned it, not the text the caller passed.
    job.def.url = check.url;
    job.loopback = check.loopback;
    // Shared with the state, so cancelling through the handle is seen by the transport without a
    // further call.
    job.cancelled = state->cancelled;
    transport->Submit(std::move(job));
    return WebRequest(state);
}

WebRequest HttpClient::Get(std::string url, WebRequestCallback onDone, WebRequestOptions options) {
    WebRequestDef request;
    request.method = HttpMethod::Get;
    request.url = std::move(url);
    request.options = std::move(options);
    return Send(std::move(request), std::move(onDone));
}

WebRequest HttpClient::PostForm(std::string url, const WebForm& form, WebRequestCallback onDone,
                                WebRequestOptions options) {
    WebRequestDef request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = form.Encode();
    request.contentType = std::string(WebForm::ContentType);
    request.options = std::move(options);
    return Send(std::move(request), std::move(onDone));
}

WebRequest HttpClient::PostJson(std::string url, const nlohmann::json& body,
                                WebRequestCallback onDone, WebRequestOptions options) {
    WebRequestDef request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    // Compact output with non-ASCII text left unescaped. With the replace handler, invalid UTF-8
    // becomes U+FFFD; the default handler would throw.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.contentType = std::string(JsonContentType);
    request.options = std::move(options);
    return Send(std::move(request), std::move(onDone));
}

void HttpClient::Poll() {
    for (HttpCompletion& completion : completions->TakeAll()) {
        auto it = pending.find(completion.id);
        if (it == pending.end()) continue;
        // Taken out of the map before the callback, which may send new requests and so change
        // pending.
        Pending entry = std::move(it->second);
        pending.erase(it);
        // A cancelled request already reads as done and never calls back.
        if (entry.state->cancelled->load()) continue;
        entry.state->done = true;
        entry.state->response = std::move(completion.response);
        // Runs last, so the callback sees a finished state with its response.
        if (entry.onDone) entry.onDone(WebRequest(entry.state));
    }
}

// Counts answers waiting for Poll, including those of refused and cancelled requests.
size_t HttpClient::FinishedWaitingCount() const {
    return completions->Size();
}

} // namespace pombel
