/*
 * Keeps each type's cast function beside its list, so that Add can test a new component against
 * every queried type without naming it.
 */
#include "engine/core/ComponentTypeIndex.h"

#include "engine/core/Component.h"

namespace pombel {

const std::vector<ComponentTypeIndex::Entry>&
ComponentTypeIndex::ListFor(std::type_index type, Probe probe, const std::vector<Component*>& all) {
    for (const TypeList& list : lists) {
        if (list.type == type) return list.entries;
    }
    // Stored even when nothing matches, so that Add can fill it later.
    TypeList& list = lists.emplace_back(TypeList{type, probe, {}});
    for (Component* c : all) {
        if (void* asType = probe(*c)) list.entries.push_back({c, asType});
    }
    return list.entries;
}

void ComponentTypeIndex::Add(Component& component) {
    for (TypeList& list : lists) {
        if (void* asType = list.probe(component)) list.entries.push_back({&component, asType});
    }
}

// Reads the dead flag through the pointer, so it must run before those components are freed.
void ComponentTypeIndex::RemoveDead() {
    for (TypeList& list : lists)
        std::erase_if(list.entries, [](const Entry& e) { return e.component->dead; });
}

} // namespace pombel
