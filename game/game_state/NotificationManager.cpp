/*
 * Keeps the table behind named events and delivers each fired event through it. A name enters the
 * table with its first subscription and leaves it only through RemoveEvent or ClearEvents, so an
 * event whose subscribers have all left still counts as registered and fires silently. Receivers
 * must therefore subscribe before the first fire, which otherwise only logs a warning and is not
 * kept for later.
 */
#include "game/game_state/NotificationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace pombel {

NotificationManager& NotificationManager::Of(World& world) {
    return world.GetOrAddSystem<NotificationManager>();
}

void NotificationManager::Subscribe(Component& component, const std::string& eventName) {
    // operator[] creates the list of a new name, which is what registers the event.
    auto& subscribers = events[eventName];
    const bool already =
        std::any_of(subscribers.begin(), subscribers.end(),
                    [&](const Ref<Component>& r) { return r.Get() == &component; });
    if (!already) subscribers.emplace_back(component);
}

void NotificationManager::FireEvent(const std::string& eventName, const std::any& value) {
    auto found = events.find(eventName);
    if (found == events.end()) {
        Log::Warning("Unable to fire {} event. The event has not been registered yet.", eventName);
        return;
    }
    // Copy: a receiver may subscribe or unsubscribe while the event runs.
    const std::vector<Ref<Component>> subscribers = found->second;
    // The copy fixes who is called: a component unsubscribed during the run still has its object
    // messaged, and one added waits for the next fire.
    for (const Ref<Component>& subscriber : subscribers) {
        if (Component* c = subscriber.Get()) c->Object().SendMessage(eventName, value);
    }
}

void NotificationManager::Unsubscribe(Component& component, const std::string& eventName) {
    auto found = events.find(eventName);
    if (found != events.end()) {
        auto& subscribers = found->second;
        auto it = std::find_if(subscribers.begin(), subscribers.end(),
                               [&](const Ref<Component>& r) { return r.Get() == &component; });
        if (it != subscribers.end()) {
            subscribers.erase(it);
            return;
        }
    }
    // Reached both for an unknown event and for a known one without this component.
    Log::Warning("The {} object has not been subscribed to {} event.", component.ToString(),
                 eventName);
}

void NotificationManager::UnsubscribeFromAllEvents(Component& component) {
    for (auto& [name, subscribers] : events) {
        std::erase_if(subscribers, [&](const Ref<Component>& r) { return r.Get() == &component; });
    }
}

void NotificationManager::RemoveEvent(const std::string& eventName) {
    if (events.erase(eventName) == 0) {
        Log::Warning("Unable to remove {} event. The event has not been registered yet.",
                     eventName);
    }
}

void NotificationManager::ClearEvents() {
    events.clear();
}

bool NotificationManager::IsRegistered(const std::string& eventName) const {
    return events.count(eventName) > 0;
}

// Counts entries, including those of destroyed subscribers, which no unsubscribe matches.
size_t NotificationManager::SubscriberCount(const std::string& eventName) const {
    auto found = events.find(eventName);
    return found == events.end() ? 0 : found->second.size();
}

} // namespace pombel
