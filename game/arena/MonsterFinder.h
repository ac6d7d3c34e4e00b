#pragma once

namespace pombel {

class Bot;
class Transform;

// Where a seeking bot heads: the active monster closest to it, as the
// round's spawner tells from its pool (Spawner::FindClosestSpawnableWorldPosition).
class MonsterFinder {
public:
    // The closest active monster's transform, or null when none is active.
    // Ties go to the monster made first.
    static Transform* FindClosest(Bot& bot);
};

} // namespace pombel
