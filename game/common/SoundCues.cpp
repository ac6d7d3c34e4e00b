/*
 * Builds a numbered cue's name; Range leaves out its upper bound, hence count + 1.
 */
#include "game/common/SoundCues.h"

#include "engine/core/Random.h"

namespace pombel::SoundCues {

std::string Draw(const Numbered& cue, Random& random) {
    return std::string(cue.prefix) + std::to_string(random.Range(1, cue.count + 1));
}

} // namespace pombel::SoundCues
