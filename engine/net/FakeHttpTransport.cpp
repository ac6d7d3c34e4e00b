/*
 * Answers requests in memory, on the caller's thread. Submit records the request and either holds
 * it for Release or passes it to Answer, which picks a response and pushes it to the completion
 * queue given to Start. After Stop there is no queue, so Answer does nothing.
 */
#include "engine/net/FakeHttpTransport.h"

namespace pombel {

bool FakeHttpTransport::Start(const HttpClientDef&, std::shared_ptr<HttpCompletionQueue> queue) {
    done = std::move(queue);
    return true;
}

void FakeHttpTransport::Stop() {
    held.clear();
    done.reset();
}

void FakeHttpTransport::Submit(HttpJob job) {
    sent.push_back(job.def);
    if (hold) {
        held.push_back(std::move(job));
        return;
    }
    Answer(job);
}

void FakeHttpTransport::Respond(const std::string& url, WebResponse response) {
    scripted[url].push_back(std::move(response));
}

void FakeHttpTransport::SetResponder(Responder value) {
    responder = std::move(value);
}

void FakeHttpTransport::SetHold(bool value) {
    hold = value;
}

void FakeHttpTransport::Release() {
    // Emptied before answering, so a responder that submits while hold is on adds to a fresh list,
    // not the one being walked. Hold itself stays as it was.
    std::vector<HttpJob> jobs = std::exchange(held, {});
    for (const HttpJob& job : jobs)
        Answer(job);
}

void FakeHttpTransport::Answer(const HttpJob& job) {
    if (!done) return;
    // Checked before the script is read, so a cancelled request uses up no scripted response.
    if (job.cancelled && job.cancelled->load()) {
        done->Push(job.id, WebResponse{0, {}, "Request cancelled"});
        return;
    }
    WebResponse response;
    if (auto it = scripted.find(job.def.url); it != scripted.end() && !it->second.empty()) {
        response = std::move(it->second.front());
        it->second.pop_front();
    } else if (responder) {
        response = responder(job.def);
    } else {
        response.error = "Could not connect to server (no scripted answer for " + job.def.url + ")";
    }
    // A scripted status outside 2xx is an HTTP error, as on the real network.
    if (response.error.empty() && (response.statusCode < 200 || response.statusCode > 299)) {
        // A scripted 404 without an error text gets "HTTP/1.1 404"; a text already set is kept.
        response.error = "HTTP/1.1 " + std::to_string(response.statusCode);
    }
    done->Push(job.id, std::move(response));
}

} // namespace pombel
