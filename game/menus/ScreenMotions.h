#pragma once

#include "engine/tween/TweenEase.h"
#include "game/menus/ScreenSequence.h"

namespace pombel {

// A full screen's opening and closing. Its closed state is where its
// closing leaves it.
struct FullScreenMotion {
    ScreenSequence open;
    ScreenSequence close;
};

// The main menu: in, out, and the entrance at the menu's creation.
struct MainMenuMotion {
    ScreenSequence in;
    ScreenSequence entrance;
    ScreenSequence out;
    float hideAfterSeconds = 0.0f; // after `out` starts, real time
};

// An overlay opens over whatever is shown: its background fades in, its
// panel rises, then its buttons slide out from behind the panel. Closing
// takes the buttons back in, then fades the background out while the panel
// drops; the overlay is hidden when the fade (or the drop) ends.
struct OverlayMotion {
    float shownAlpha = 0.6f; // of the background
    float fadeInSeconds = 0.5f;
    Ease fadeInEase = DefaultEase;
    float panelSeconds = 0.6f;
    Ease panelInEase = Ease::OutBack;
    Ease panelOutEase = Ease::InBack;
    float buttonsOutY = -400.0f; // where the buttons rest while open
    float buttonsSeconds = 0.5f;
    Ease buttonsOutEase = Ease::OutQuint;
    Ease buttonsInEase = Ease::InQuint;
    float fadeOutSeconds = 0.6f;
    Ease fadeOutEase = Ease::InQuad;
    bool hideWhenPanelDown = false; // else when the fade ends
};

// Every number of the menu's transitions, one table per screen.
namespace ScreenMotions {

const MainMenuMotion& MainMenu();
const FullScreenMotion& Levels();
const FullScreenMotion& Settings();
const FullScreenMotion& BattlePass();
const FullScreenMotion& Wardrobe();
const FullScreenMotion& Shop();
const FullScreenMotion& Loading();

const OverlayMotion& Feedback();
const OverlayMotion& Review();
const OverlayMotion& NameEntry();
const OverlayMotion& Internet();
const OverlayMotion& CoinPack();
const OverlayMotion& UnlockPopup();

} // namespace ScreenMotions

} // namespace pombel
