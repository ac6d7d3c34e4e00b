#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace pombel {

class World;

// The world's one-of-a-kind components ("the game manager", "the overlay"),
// by type. Kept in the world rather than in statics so that a fresh world is
// a fresh game: nothing needs resetting between runs or tests. An entry reads
// as empty once its component is destroyed.
class InstanceRegistry : public System {
public:
    // The registered instance of T, or null.
    template <typename T> T* Get() const {
        auto found = instances.find(std::type_index(typeid(T)));
        return found == instances.end() ? nullptr : static_cast<T*>(found->second.Get());
    }

    // Makes `component` the instance unless a live one is registered already
    // (the first copy is kept). Returns whether `component` is the instance.
    template <typename T> bool Claim(T& component) {
        Ref<Component>& slot = instances[std::type_index(typeid(T))];
        if (slot && slot.Get() != &component) return false;
        slot = &component;
        return true;
    }

    // Makes `component` the instance, replacing any other (the newest wins:
    // managers that live and end with their scene).
    template <typename T> void Set(T& component) {
        instances[std::type_index(typeid(T))] = &component;
    }

private:
    std::unordered_map<std::type_index, Ref<Component>> instances;
};

InstanceRegistry& Instances(World& world);

// Shorthand for Instances(world).Get<T>().
template <typename T> T* InstanceOf(World& world) {
    return Instances(world).Get<T>();
}

} // namespace pombel
