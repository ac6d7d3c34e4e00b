#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace pombel {

// The real network: one worker thread drives every transfer at once through
// a libcurl multi handle, so a slow server does not hold up the others.
// Finished transfers go to the completion queue; nothing here calls back
// into the game.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    bool Start(const HttpClientDef& def, std::shared_ptr<HttpCompletionQueue> done) override;
    void Stop() override;
    void Submit(HttpJob job) override;

private:
    struct Transfer;

    void Run();
    void Begin(HttpJob job);
    void Finish(void* easy, int result);
    void DropCancelled();
    void Remove(Transfer& transfer);

    HttpClientDef def;
    std::shared_ptr<HttpCompletionQueue> done;
    void* multi = nullptr; // CURLM*, kept out of this header
    std::thread worker;

    std::mutex mutex; // guards incoming and stopping
    std::vector<HttpJob> incoming;
    bool stopping = false;

    std::vector<std::unique_ptr<Transfer>> active; // worker thread only
};

} // namespace pombel
