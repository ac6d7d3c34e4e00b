/*
 * Collects finished requests under one mutex, held for the whole of each method. TakeAll empties
 * the list as it reads it, so a completion is handed out once.
 */
#include "engine/net/HttpCompletionQueue.h"

namespace pombel {

void HttpCompletionQueue::Push(uint64_t id, WebResponse response) {
    std::lock_guard lock(mutex);
    completions.push_back({id, std::move(response)});
}

std::vector<HttpCompletion> HttpCompletionQueue::TakeAll() {
    std::lock_guard lock(mutex);
    return std::exchange(completions, {});
}

size_t HttpCompletionQueue::Size() const {
    std::lock_guard lock(mutex);
    return completions.size();
}

} // namespace pombel
