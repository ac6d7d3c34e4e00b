#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace pombel {

// A list of callbacks a widget raises (a click, a changed value). Listeners
// run in the order they were added; a listener may add or remove listeners
// while the event runs, which takes effect from the next Invoke.
template <typename... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.emplace_back(nextId, std::move(listener));
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners;
        for (const auto& [id, listener] : snapshot) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
};

} // namespace pombel
