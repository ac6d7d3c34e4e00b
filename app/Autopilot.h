#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Random.h"
#include "game/fighters/ThirdPersonUserControl.h"

namespace pombel {

class NullWindow;
class World;

// How the autopilot handles the finger, in frames of the headless step.
struct AutopilotDef {
    float dragPixels = ThirdPersonUserControl::FullSpeedPixels; // full speed
    int aimEveryFrames = 6;                                     // re-aimed ten times a second
    int minHoldFrames = 90;  // a press lasts 1.5 to 5 s, then the finger lifts
    int maxHoldFrames = 300; // inclusive
    int minLiftFrames = 6;   // and stays up 0.1 to 0.5 s
    int maxLiftFrames = 30;  // inclusive
};

// Plays the player's part the way a player does: presses at the middle of
// the screen and holds the finger off toward the nearest monster, re-aiming
// every few frames, and now and then lifts it and presses again. It works
// only through the window's scripted pointer, so the drag goes the real
// way (Input, then ThirdPersonUserControl), and only reads the world.
//
// A monster is whatever the engine shows as one: an active object on the
// "Slime" physics layer with a navigation agent. The follow camera looks
// down +z, so a monster in world direction (dx, dz) is a drag of (dx, dz)
// on the screen, whose pixels count up from the bottom-left.
//
// Its own random source, seeded from the run's seed, times the lifts: the
// world's draws stay exactly the game's, and a replay (which plays the
// recorded pointer without the autopilot) draws the same.
class Autopilot {
public:
    explicit Autopilot(uint64_t seed, AutopilotDef def = {});

    // Before each frame: queues the pointer events for it on `window`,
    // from the world as the last frame left it.
    void Drive(World& world, NullWindow& window);

    // The nearest monster's ground position to `from`, if there is one.
    static std::optional<glm::vec2> NearestMonster(World& world, glm::vec2 from);

private:
    void Press(NullWindow& window, glm::vec2 aim);
    void Lift(NullWindow& window);

    AutopilotDef def;
    Random random;
    bool holding = false;
    int framesLeft = 0; // of the hold, or of the lift
    int framesToAim = 0;
    glm::vec2 pointer{0.0f};
};

} // namespace pombel
