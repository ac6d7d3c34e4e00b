#pragma once

namespace pombel {

class Bot;
class Transform;

// Where a seeking bot heads: the active monster closest to it. The one
// query a bot asks of the round's monsters, kept apart so that the
// spawner's pool can answer it.
class MonsterFinder {
public:
    // The closest active monster's transform, or null when none is active.
    // Ties go to the monster made first.
    static Transform* FindClosest(Bot& bot);
};

} // namespace pombel
