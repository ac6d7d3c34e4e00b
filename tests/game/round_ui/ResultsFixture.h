#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/NullWindow.h"
#include "game/round_ui/InGameUIManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "tests/support/GameFixture.h"

namespace pombel {

class Button;
class Inventory;

namespace test {

// Where the saved game stands when the round scene loads.
struct Progress {
    int level = 1;
    int experience = 0;
};

// The real round scene, headless on a 720 x 1280 window with the interface's
// input bridge, so buttons are pressed where they are on the screen. Its
// round begins after the countdown and ends at once, its timer run out,
// with the placement and the takings a test asks for; the results run from
// there.
class ResultsFixture : public GameFixture {
protected:
    ResultsFixture();

    // Seeds a first launch, writes `progress` and loads the round scene over
    // a scripted ad network (ready videos play through unless told).
    void Launch(Progress progress = {}, ScriptedAdDef ads = ScriptedAdProvider::Instant());
    // The player places `place` (0 = first) with `gutos` collected and
    // `bonus` experience from a star, and the round ends.
    void EndRound(int place, int gutos, int bonus = 0);

    void Frame();
    void Seconds(float seconds);
    // Steps until `done` holds, at most `seconds`; false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30.0f);
    // A press and a release at the middle of the button, a frame each.
    void Tap(Button& button);

    Button& Ok();
    Button& Equip();
    Button& Video();
    Button& Continue();
    // The pop-up's card has arrived and its buttons take presses.
    bool PopupWaiting();
    bool ContinueReady();
    bool OfferShown();

    int Played(const std::string& cue) const;
    int Saved(const char* key);

    ResultsWidgets& W() { return overlay->results; }

    NullWindow window;
    InGameUIManager* overlay = nullptr;
    ScriptedAdProvider* network = nullptr;
    NullAudioBackend* audio = nullptr;
    Inventory* player = nullptr;
};

} // namespace test
} // namespace pombel
