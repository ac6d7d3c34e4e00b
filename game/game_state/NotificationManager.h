#pragma once

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace pombel {

class World;

// The game's publish/subscribe by event name, one table per world (it lives
// across scene loads). Firing an event sends the message of that name to
// every subscriber's object, so every component there that handles the
// message receives it.
class NotificationManager : public System {
public:
    static NotificationManager& Of(World& world);

    void Subscribe(Component& component, const std::string& eventName);
    void FireEvent(const std::string& eventName, const std::any& value = {});
    void Unsubscribe(Component& component, const std::string& eventName);
    void UnsubscribeFromAllEvents(Component& component);
    void RemoveEvent(const std::string& eventName);
    void ClearEvents();

    bool IsRegistered(const std::string& eventName) const;
    size_t SubscriberCount(const std::string& eventName) const;

private:
    // Subscribers in subscription order. A subscriber destroyed without
    // unsubscribing reads as gone and is skipped when the event fires.
    std::map<std::string, std::vector<Ref<Component>>> events;
};

} // namespace pombel
