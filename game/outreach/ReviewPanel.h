#pragma once

#include "engine/core/Component.h"

namespace pombel {

// The rating prompt, on the prompt's own object. The menu shows it from its
// start; it stays only while it is due: the games count is a multiple of 4
// above 0 and no rating was ever given. Otherwise it removes its object at
// once; when it stays, "fb_rate_shown" is logged. (The stars and the
// rating itself come with the prompt's content.)
class ReviewPanel : public Component {
public:
    int starCount = 0;

    void Awake() override;

    // Whether a menu started with this games count shows the prompt.
    static bool IsDue(int gamesCount, bool rated);

    static constexpr int GamesBetweenPrompts = 4;
};

} // namespace pombel
