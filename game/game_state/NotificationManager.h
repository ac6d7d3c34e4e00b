#pragma once

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

// Process-wide publish/subscribe by event name. Firing an event sends the
// message of that name to every subscriber's object, so every component
// there that handles the message receives it. Lives across scene loads.
class NotificationManager {
public:
    static void Subscribe(Component& component, const std::string& eventName);
    static void FireEvent(const std::string& eventName, const std::any& value = {});
    static void Unsubscribe(Component& component, const std::string& eventName);
    static void UnsubscribeFromAllEvents(Component& component);
    static void RemoveEvent(const std::string& eventName);
    static void ClearEvents();

    static bool IsRegistered(const std::string& eventName);
    static size_t SubscriberCount(const std::string& eventName);

private:
    // Subscribers in subscription order. A subscriber destroyed without
    // unsubscribing reads as gone and is skipped when the event fires.
    static std::map<std::string, std::vector<Ref<Component>>>& Events();
};

} // namespace pombel
