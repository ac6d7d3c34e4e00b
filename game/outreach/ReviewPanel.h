#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Star;
class World;

// The rating prompt, on the prompt's own object. The menu shows it from its
// start; it stays only while it is due: the games count is a multiple of 4
// above 0 and no rating was ever given. Otherwise it removes its object at
// once; when it stays, "fb_rate_shown" is logged.
class ReviewPanel : public Component {
public:
    std::vector<Ref<Star>> stars{}; // in display order
    int starCount = 0;

    void Awake() override;

    // Lights the first `count` stars and puts the others out.
    void SetStars(int count);
    // Saves "ReviewRating"; four or five stars open the game's store page
    // (the setting "store_link"); then "fb_rate".
    void Submit();

    // Whether a menu started with this games count shows the prompt.
    static bool IsDue(int gamesCount, bool rated);

    static constexpr int GamesBetweenPrompts = 4;
    static constexpr int FewestStarsForTheStore = 4;
    static constexpr const char* StoreLinkSetting = "store_link";
};

} // namespace pombel
