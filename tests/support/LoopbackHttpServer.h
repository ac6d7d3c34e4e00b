/*
 * Accepts connections on one thread and serves each on a thread of its own, which parses the
 * request, records it, waits while replies are held, then runs the handler and sends its reply.
 * One mutex guards the handler, the flags, the recorded requests and the list of threads, and one
 * condition variable announces new requests, hold changes and the stop. Stopping ends the accept
 * thread before the serving threads are joined, so the list can't grow meanwhile. The helpers at
 * the end drive a client step by step until a condition holds.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for the
// integration tests of the network and analytics code. One request per
// connection, answered with "Connection: close". Header-only so that every
// test folder that talks to a loopback server can include it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pombel::test {

struct SeenRequest {
    std::string method;
    std::string target;
    // A header sent twice keeps its last value.
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    // The name must be passed in lower case. A missing header and one with an empty value both
    // give an empty string.
    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

// The defaults form the answer sent when no handler is set.
struct Reply {
    int status = 200;
    std::string reason = "OK";
    std::string body = "ok";
    std::string contentType = "text/plain";
};

class LoopbackHttpServer {
public:
    using Handler = std::function<Reply(const SeenRequest&)>;

    // Port 0 lets the system pick a free port, which getsockname then reads back. If the socket
    // can't be made, bound or listened on, no thread starts, listener stays negative and IsValid
    // returns false.
    LoopbackHttpServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, ListenBacklog) != 0) {
            close(listener);
            listener = -1;
            return;
        }
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, in the constructor body, because the thread uses the socket and also
        // members declared after it, such as the mutex.
        acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsValid() const { return listener >= 0; }
    int Port() const { return port; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    // A request still on hold gets the new handler, since Serve picks it up only after the wait.
    void SetHandler(Handler value) {
        std::lock_guard lock(mutex);
        handler = std::move(value);
    }
    // While held, requests are recorded at once but answered only after
    // Release (or never, once the server stops).
    void SetHold(bool value) {
        {
            std::lock_guard lock(mutex);
            hold = value;
        }
        changed.notify_all();
    }

    // Returns a copy, because serving threads may append to the list at any moment.
    std::vector<SeenRequest> Requests() const {
        std::lock_guard lock(mutex);
        return requests;
    }
    size_t RequestCount() const {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    // Waits for the condition, with a bound so a broken test fails instead of
    // hanging.
    bool WaitForRequests(size_t count, std::chrono::seconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        // The predicate is checked before waiting, so requests recorded before the call count too.
        // False means the bound ran out.
        return changed.wait_for(lock, bound, [&] { return requests.size() >= count; });
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            // Makes a second call return at once, as when the destructor follows an explicit Stop.
            if (stopping) return;
            stopping = true;
        }
        changed.notify_all();
        // Wakes the accept thread out of its blocking accept, which then fails and ends the loop.
        // The descriptor is closed only after the join, so its number can't be reused while that
        // thread still needs it.
        if (listener >= 0) shutdown(listener, SHUT_RDWR);
        if (acceptor.joinable()) acceptor.join();
        if (listener >= 0) close(listener);
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex);
            // The threads are taken out under the lock but joined without it, since Serve needs
            // the mutex to finish.
            running.swap(connections);
        }
        for (auto& t : running)
            t.join();
    }

private:
    static constexpr int ListenBacklog = 16;
    static constexpr int ReceiveTimeoutSeconds = 5;
    static constexpr size_t ChunkBytes = 4096;

    void AcceptLoop() {
        for (;;) {
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) return;
            timeval timeout{ReceiveTimeoutSeconds, 0};
            // Bounds each recv, so a client that connects and then goes silent can't hold up the
            // join in Stop forever.
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            std::lock_guard lock(mutex);
            if (stopping) {
                close(client);
                return;
            }
            connections.emplace_back([this, client] { Serve(client); });
        }
    }

    static std::string Lower(std::string text) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char may hold.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // Returns false when the peer closes, fails or times out before the request is whole, or when
    // the request line lacks its two spaces.
    static bool ReadRequest(int client, SeenRequest& request) {
        std::string data;
        char chunk[ChunkBytes];
        size_t headerEnd = std::string::npos;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t got = recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            data.append(chunk, static_cast<size_t>(got));
        }
        const std::string head = data.substr(0, headerEnd);
        // Skips the four bytes of the blank line. What follows may already be part of the body,
        // received together with the headers.
        std::string body = data.substr(headerEnd + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t firstSpace = requestLine.find(' ');
        const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos) return false;
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the target
        // is the 6 - 3 - 1 = 2 characters from position 4, "/a".
        request.method = requestLine.substr(0, firstSpace);
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // lineEnd is the line break before the next header; a head made of the request line alone
        // has none and skips the loop.
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(
                start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string value = line.substr(colon + 1);
            // Drops leading spaces only. For a value of nothing but spaces the search gives npos,
            // and erase then clears it all.
            value.erase(0, value.find_first_not_of(' '));
            request.headers[Lower(line.substr(0, colon))] = value;
        }
        // The body is measured by Content-Length alone; without that header it is empty.
        const size_t length = static_cast<size_t>(std::stoul(
            request.headers.count("content-length") ? request.headers["content-length"] : "0"));
        while (body.size() < length) {
            const ssize_t got = recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) return false;
            body.append(chunk, static_cast<size_t>(got));
        }
        request.body = body.substr(0, length);
        return true;
    }

    void Serve(int client) {
        SeenRequest request;
        if (!ReadRequest(client, request)) {
            close(client);
            return;
        }
        Handler current;
        {
            std::unique_lock lock(mutex);
            // Recorded before the hold wait, so a test can wait for a request to arrive while its
            // reply is still held back.
            requests.push_back(request);
            changed.notify_all();
            changed.wait(lock, [&] { return !hold || stopping; });
            if (stopping) {
                close(client);
                return;
            }
            // Copied so that the handler runs without the lock: it may call Requests or SetHandler
            // without deadlock, and a slow one doesn't block other connections.
            current = handler;
        }
        const Reply reply = current ? current(request) : Reply{};
        const std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason +
                                 "\r\nContent-Type: " + reply.contentType +
                                 "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + reply.body;
        size_t sent = 0;
        while (sent < text.size()) {
            // MSG_NOSIGNAL turns a write to a departed client into an error; otherwise SIGPIPE
            // would by default end the test process. A send may take only part of the text, hence
            // the loop.
            const ssize_t put = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) break;
            sent += static_cast<size_t>(put);
        }
        close(client);
    }

    int listener = -1;
    int port = 0;
    std::thread acceptor;
    mutable std::mutex mutex;
    std::condition_variable changed;
    Handler handler;
    bool hold = false;
    bool stopping = false;
    std::vector<SeenRequest> requests;
    // Finished threads stay here too, until Stop joins them.
    std::vector<std::thread> connections;
};

// A port on 127.0.0.1 that refuses every connection: bound (so nobody else
// takes it) but never listening.
class RefusingPort {
public:
    RefusingPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    // Gives the port back, so the object must live as long as refusals are expected.
    ~RefusingPort() { close(fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

private:
    int fd = -1;
    int port = 0;
};

// Runs `step` until `condition` holds; the bound only stops a broken test
// from hanging, it is not a timing assumption.
template <typename Step, typename Condition>
bool StepUntil(Step step, Condition condition,
               std::chrono::seconds bound = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The deadline is looked at only between steps, so one long step can overrun it. The step
    // comes before the condition, which therefore sees its effect even if it held from the start.
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

template <typename Client, typename Condition>
bool PollUntil(Client& client, Condition condition,
               std::chrono::seconds bound = std::chrono::seconds(10)) {
    return StepUntil([&] { client.Poll(); }, condition, bound);
}

} // namespace pombel::test
