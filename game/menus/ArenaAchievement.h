#pragma once

#include <string>

namespace pombel {

// What an arena panel reads of the achievement that unlocks its arena: the
// seam for the achievement records, which arrive later (until then no
// arena carries one, so every arena is open).
class ArenaAchievement {
public:
    virtual ~ArenaAchievement() = default;
    virtual bool IsComplete() const = 0;
    virtual bool ArePrerequisitesComplete() const = 0;
    virtual float Progress() const = 0; // current count over the required count
    virtual int CurrentCount() const = 0;
    virtual int RequiredCount() const = 0;
    // A format text: "{0}" is the current count, "{1}" the required count.
    virtual std::string Description() const = 0;
};

} // namespace pombel
