#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class NullWindow;
class RectTransform;
class UIManager;
class World;

// Plays the player's part in the menu, as a player would: once the main
// menu takes input, taps PLAY where it is on the screen (a press in one
// frame, the release in the next), once per visit of the menu. A rating
// prompt or a reward pop-up in front of the menu is answered first. The
// arena is whatever the saved game chose. It only reads the world.
class MenuPilot {
public:
    // Before each frame: queues the pointer events for it on `window`.
    void Drive(World& world, NullWindow& window);

    // Times PLAY was tapped.
    int PlaysPressed() const { return plays; }

    // The name of the main menu's play button object.
    static constexpr const char* PlayButtonName = "Play Button";

private:
    bool Tap(NullWindow& window, const RectTransform* rect);

    Ref<UIManager> menu; // the visit being played
    bool pressed = false;
    bool releaseDue = false;
    glm::vec2 tapAt{0.0f};
    int plays = 0;
};

} // namespace pombel
