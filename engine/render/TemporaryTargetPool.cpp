/*
 * Hands out slot indices by name and size, with an empty name marking a slot free. Releasing only
 * blanks names, so the slots stay available to later requests of equal size until Clear drops them
 * and their indices.
 */
#include "engine/render/TemporaryTargetPool.h"

namespace pombel {

TemporaryTargetPool::Grant TemporaryTargetPool::Acquire(const std::string& name, glm::ivec2 size) {
    int chosen = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name != name) continue;
        // A slot held under this name at another size is freed here, so a name never keeps two
        // slots.
        if (slots[i].size == size)
            chosen = static_cast<int>(i);
        else
            slots[i].name.clear();
    }
    for (size_t i = 0; chosen < 0 && i < slots.size(); ++i) {
        if (slots[i].name.empty() && slots[i].size == size) chosen = static_cast<int>(i);
    }
    Grant grant;
    if (chosen < 0) {
        slots.push_back({name, size});
        ++made;
        grant.slot = slots.size() - 1;
        grant.made = true;
        return grant;
    }
    slots[static_cast<size_t>(chosen)].name = name;
    grant.slot = static_cast<size_t>(chosen);
    return grant;
}

int TemporaryTargetPool::Find(const std::string& name) const {
    // Free slots have empty names, so an empty query would otherwise match one.
    if (name.empty()) return -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void TemporaryTargetPool::Release(const std::string& name) {
    for (Slot& s : slots) {
        if (s.name == name) s.name.clear();
    }
}

void TemporaryTargetPool::ReleaseAll() {
    for (Slot& s : slots)
        s.name.clear();
}

void TemporaryTargetPool::Clear() {
    slots.clear();
}

} // namespace pombel
