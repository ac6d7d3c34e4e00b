#pragma once

#include <cstdint>
#include <typeindex>
#include <vector>

namespace pombel {

class Component;

// The world's components by queried type, for World::FindObjectsOfType: a
// type's list is made by one scan on its first query, then kept current as
// components are added and freed, so a query costs what it finds rather
// than every component of the world. Each list keeps creation order and
// holds components being destroyed until they are freed (queries skip
// them). Base classes and interfaces mixed into components are types like
// any other: each list tests new components with a dynamic_cast to its type.
class ComponentTypeIndex {
public:
    struct Entry {
        Component* component;
        void* asType; // the component as the list's type
    };

    // The list for T, made from `all` (every component, in creation order)
    // on the first call. The reference holds until the next call.
    template <typename T> const std::vector<Entry>& ListOf(const std::vector<Component*>& all) {
        return ListFor(typeid(T), &AsType<T>, all);
    }

    // A new component, the youngest in the world.
    void Add(Component& component);
    // Drops the components being freed, given by creation index, ascending.
    void Remove(const std::vector<uint64_t>& creationIndices);

private:
    using Probe = void* (*)(Component&);
    struct TypeList {
        std::type_index type;
        Probe probe;
        std::vector<Entry> entries;
    };

    template <typename T> static void* AsType(Component& component) {
        return dynamic_cast<T*>(&component);
    }

    const std::vector<Entry>& ListFor(std::type_index type, Probe probe,
                                      const std::vector<Component*>& all);

    std::vector<TypeList> lists;
};

} // namespace pombel
