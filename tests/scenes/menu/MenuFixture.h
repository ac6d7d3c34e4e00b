#pragma once

#include <functional>

#include "engine/platform/NullWindow.h"
#include "game/menus/UIManager.h"
#include "tests/support/GameFixture.h"

namespace pombel::test {

// The real menu scene, headless, as a launch starts it: every scene and
// template registered, a scripted window, no icons drawn.
class MenuFixture : public GameFixture {
protected:
    MenuFixture();

    // A new launch on the same saved game (as after a restart of the game).
    void Launch();
    // As if the first level's reward had been collected at an earlier start:
    // saved as collected and taken off the queue, so no popup opens.
    void MarkFirstRewardCollected();
    // One frame with the window's input.
    void Step();
    void StepSeconds(float seconds);
    // Steps until `done` holds (at most `seconds`); false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10.0f);
    // The device's back key, down and up within the next frame.
    void BackKey();
    // Until the entrance and the start-up backdrop have settled and the
    // main menu takes input.
    void Settle();

    UIManager& Ui() { return *UIManager::Instance(GetWorld()); }

    NullWindow window;
};

} // namespace pombel::test
