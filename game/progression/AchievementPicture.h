#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/progression/Achievement.h"

namespace pombel {

// An achievement's badge, painted from its record: a medal in the record's
// color with a darker rim and two ribbon tails, and its symbol (a sword for
// wins, a flame for combos) in white. Painted at its first use.
class AchievementPicture {
public:
    static constexpr int Size = 256; // pixels a side

    // Offers the badge under the achievement's Image (kept if there already).
    static void Offer(const Achievement& achievement);
    // The color of the pixel centre `p` (pixels, y up), alpha included.
    static glm::vec4 ColorAt(const AchievementPictureDef& def, glm::vec2 p);
};

} // namespace pombel
