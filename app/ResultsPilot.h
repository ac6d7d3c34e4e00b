#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class Button;
class InGameUIManager;
class NullWindow;
class World;

// Plays the player's part in the round's results, as a player would: taps
// the buttons where they are on the screen, through the window's scripted
// pointer (a press in one frame, the release in the next). It confirms each
// reward pop-up as soon as it takes presses (Equip on every other gear
// reward, OK otherwise), watches the video on every other round when it is
// offered (the first, the third, ...) and presses continue as soon as it
// takes presses. It only reads the world.
class ResultsPilot {
public:
    // Before each frame: queues the pointer events for it on `window`.
    void Drive(World& world, NullWindow& window);

    int RoundsSeen() const { return rounds; }

private:
    Button* Next(InGameUIManager& results);
    void Tap(NullWindow& window, const Button& button);

    Ref<InGameUIManager> overlay;
    int rounds = 0;
    int gearRewards = 0;
    bool watched = false;
    bool releaseDue = false;
    glm::vec2 tapAt{0.0f};
};

} // namespace pombel
