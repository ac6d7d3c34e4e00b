/*
 * Runs HTTP requests on one worker thread over a libcurl multi handle. Submit queues a job under
 * the mutex and wakes the worker; Run takes the queue, has Begin turn each job into a Transfer,
 * drops cancelled ones, lets libcurl move data and hands ended transfers to Finish, which pushes
 * the response to the completion queue. The list of active transfers is used by the worker alone
 * and so needs no lock. Start makes the multi handle that Submit wakes, and Stop joins the worker
 * before freeing it.
 */
#include "engine/net/CurlTransport.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "engine/core/Log.h"

namespace pombel {

namespace {

// How long the worker sleeps between checks. Idle, only a submit or stop
// wakes it; busy, it looks for cancelled requests this often.
constexpr int IdleWaitMs = 1000;
constexpr int BusyWaitMs = 50;
// A long because curl_easy_setopt is variadic and reads this option as a long.
constexpr long MaxRedirects = 5;

// libcurl's global setup must precede its other calls, and more than one transport may start, so
// the flag lets it run once per process.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// Trailing spaces go too, since a status line may lack a reason phrase: "HTTP/2 404 \r\n" becomes
// "HTTP/2 404".
std::string_view TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

// What libcurl needs for one request, kept until it ends. libcurl holds raw pointers to this
// object and its buffers, so it lives on the heap and must not move; growing the active list moves
// only the unique_ptr.
struct CurlTransport::Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    WebResponse response;
    std::string statusLine; // of the last response, redirects and 1xx replace it
    size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, as it still refers to the header list and the error buffer.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the limit: with a limit of 1000 and
        // 900 held, 100 more bytes fit, while 101 stop the transfer.
        if (self->response.body.size() + bytes > self->maxBytes) {
            self->tooLarge = true;
            return 0; // anything but `bytes` aborts the transfer
        }
        self->response.body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        const std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) self->statusLine = std::string(TrimLineEnd(line));
        return bytes;
    }
};

CurlTransport::CurlTransport() = default;

CurlTransport::~CurlTransport() {
    Stop();
}

// A second call while running keeps the first definition and queue. The thread is started last, so
// the worker sees the fields above it already set and can read them without the lock.
bool CurlTransport::Start(const HttpClientDef& clientDef,
                          std::shared_ptr<HttpCompletionQueue> completions) {
    if (worker.joinable()) return true;
    InitCurlOnce();
    multi = curl_multi_init();
    if (!multi) {
        Log::Error("HTTP: cannot create the transfer handle (libcurl)");
        return false;
    }
    def = clientDef;
    done = std::move(completions);
    stopping = false;
    worker = std::thread([this] { Run(); });
    return true;
}

// Does nothing unless running. The worker detaches its transfers before it exits, so the multi
// handle is freed only after the join. Jobs still waiting are dropped without a completion.
void CurlTransport::Stop() {
    if (!worker.joinable()) return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    curl_multi_wakeup(Multi(multi));
    worker.join();
    curl_multi_cleanup(Multi(multi));
    multi = nullptr;
    incoming.clear();
}

void CurlTransport::Submit(HttpJob job) {
    {
        std::lock_guard lock(mutex);
        incoming.push_back(std::move(job));
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a job
    // queued just after the swap in Run does not wait out the idle time.
    curl_multi_wakeup(Multi(multi));
}

void CurlTransport::Run() {
    for (;;) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            // Swapping keeps the lock short: Begin then runs without it, and Submit is not held
            // up.
            jobs.swap(incoming);
        }
        for (HttpJob& job : jobs)
            Begin(std::move(job));
        // Comes before the perform call, so a job cancelled while queued is dropped before any of
        // its traffic starts.
        DropCancelled();

        int running = 0;
        curl_multi_perform(Multi(multi), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(multi), &left)) {
            if (message->msg == CURLMSG_DONE) {
                // Finish removes the handle, which invalidates the message, so both values are
                // passed by copy.
                Finish(message->easy_handle, message->data.result);
            }
        }
        curl_multi_poll(Multi(multi), nullptr, 0, active.empty() ? IdleWaitMs : BusyWaitMs,
                        nullptr);
    }
    // Stopping: unfinished transfers are dropped; the client marks them.
    for (auto& transfer : active)
        curl_multi_remove_handle(Multi(multi), transfer->easy);
    active.clear();
}

void CurlTransport::Begin(HttpJob job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    transfer->maxBytes = def.maxResponseBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        done->Push(transfer->job.id, WebResponse{0, {}, "Cannot create a transfer (libcurl)"});
        return;
    }
    CURL* easy = transfer->easy;
    const WebRequestDef& request = transfer->job.def;

    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Keeps libcurl from using signals for timeouts, which are unsafe in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect must not lead a request out of TLS.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!def.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, def.caBundlePath.c_str());
    // A proxy from the environment would carry plain loopback traffic off
    // the machine.
    if (transfer->job.loopback) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, def.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // At least 1 ms, because libcurl reads 0 as its own default here and as no limit at all for
    // the total timeout below.
    curl_easy_setopt(
        easy, CURLOPT_CONNECTTIMEOUT_MS,
        static_cast<long>(std::max<int64_t>(1, request.options.connectTimeout.count())));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(1, request.options.totalTimeout.count())));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // libcurl does not copy these bytes; they stay valid because the transfer owns the job.
        // The explicit size above lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        if (!request.contentType.empty()) {
            transfer->headers = curl_slist_append(transfer->headers,
                                                  ("Content-Type: " + request.contentType).c_str());
        }
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : request.options.headers) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // On failure the transfer is freed on return, and the pushed answer keeps the request from
    // staying pending.
    if (curl_multi_add_handle(Multi(multi), easy) != CURLM_OK) {
        done->Push(transfer->job.id, WebResponse{0, {}, "Cannot start a transfer (libcurl)"});
        return;
    }
    active.push_back(std::move(transfer));
}

// Ends a transfer libcurl has reported as done, finding its Transfer through the pointer Begin
// stored as private data.
void CurlTransport::Finish(void* easyHandle, int resultCode) {
    CURL* easy = static_cast<CURL*>(easyHandle);
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    if (!transfer) return;

    const auto result = static_cast<CURLcode>(resultCode);
    WebResponse response = std::move(transfer->response);
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    response.statusCode = code;
    if (result != CURLE_OK) {
        response.body.clear();
        // Tested first, since libcurl itself would report only a failed write. Next comes the
        // detailed message in the buffer, then the general text for the code.
        if (transfer->tooLarge) {
            response.error = "Response larger than " + std::to_string(def.maxResponseBytes) +
                             " bytes; transfer stopped";
        } else if (transfer->errorBuffer[0] != '\0') {
            response.error = transfer->errorBuffer;
        } else {
            response.error = curl_easy_strerror(result);
        }
    } else if (code < 200 || code > 299) {
        // The server did answer, so the body is kept beside the error, unlike in the failures
        // above.
        response.error =
            transfer->statusLine.empty() ? "HTTP " + std::to_string(code) : transfer->statusLine;
    }
    // Remove destroys the transfer, so the id is copied and the response moved out beforehand.
    const uint64_t id = transfer->job.id;
    Remove(*transfer);
    done->Push(id, std::move(response));
}

void CurlTransport::DropCancelled() {
    // The index advances only when nothing is removed, because erasing shifts the next transfer
    // into the same place.
    for (size_t i = 0; i < active.size();) {
        Transfer& transfer = *active[i];
        if (transfer.job.cancelled && transfer.job.cancelled->load()) {
            const uint64_t id = transfer.job.id;
            Remove(transfer);
            done->Push(id, WebResponse{0, {}, "Request cancelled"});
        } else {
            ++i;
        }
    }
}

void CurlTransport::Remove(Transfer& transfer) {
    // Detached from the multi handle before the erase, which destroys the transfer and cleans up
    // its easy handle.
    curl_multi_remove_handle(Multi(multi), transfer.easy);
    const auto it = std::find_if(active.begin(), active.end(),
                                 [&](const auto& t) { return t.get() == &transfer; });
    if (it != active.end()) active.erase(it);
}

} // namespace pombel
