/*
 * Keeps one list per queried type, filled by a full scan on first query, extended by Add and
 * pruned by Remove.
 */
#include "engine/core/ComponentTypeIndex.h"

#include "engine/core/Component.h"
#include "engine/core/SortedErase.h"

namespace pombel {

const std::vector<ComponentTypeIndex::Entry>&
ComponentTypeIndex::ListFor(std::type_index type, Probe probe, const std::vector<Component*>& all) {
    for (const TypeList& list : lists) {
        if (list.type == type) return list.entries;
    }
    // A type nothing matches still gets its list, so Add can fill it later.
    TypeList& list = lists.emplace_back(TypeList{type, probe, {}});
    for (Component* c : all) {
        if (void* asType = probe(*c)) list.entries.push_back({c, asType});
    }
    return list.entries;
}

void ComponentTypeIndex::Add(Component& component) {
    for (TypeList& list : lists) {
        // Appending keeps creationIndex ascending, which Remove's sorted erase relies on.
        if (void* asType = list.probe(component)) list.entries.push_back({&component, asType});
    }
}

void ComponentTypeIndex::Remove(const std::vector<uint64_t>& creationIndices) {
    // Each list keeps creation order, so the freed are found without a walk.
    for (TypeList& list : lists) {
        // Reads creationIndex through the stored pointers, so the components must still be alive
        // here.
        EraseSortedKeys(list.entries, creationIndices,
                        [](const Entry& e) { return e.component->creationIndex; });
    }
}

} // namespace pombel
