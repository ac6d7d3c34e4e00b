#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace pombel {

// Which pooled slot holds each temporary target name. A name asked for
// again at its size keeps its slot; otherwise a free slot of that size is
// taken, and only when none is free is a slot added. Slots live until the
// pool is cleared (the screen changed size), so a pass that asks for the
// same targets every frame adds none after its first.
class TemporaryTargetPool {
public:
    struct Grant {
        size_t slot = 0;
        bool made = false; // a new slot: its target must be created
    };

    Grant Acquire(const std::string& name, glm::ivec2 size);
    // The slot named `name`, or -1.
    int Find(const std::string& name) const;
    void Release(const std::string& name);
    // Every slot free again, kept for the next camera.
    void ReleaseAll();
    void Clear();
    size_t Size() const { return slots.size(); }
    // Slots ever added since the pool was made (clearing does not reset it).
    size_t Made() const { return made; }

private:
    struct Slot {
        std::string name; // empty when free
        glm::ivec2 size{0};
    };
    std::vector<Slot> slots;
    size_t made = 0;
};

} // namespace pombel
