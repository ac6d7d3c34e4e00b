#pragma once

#include "engine/tween/TweenEase.h"

namespace pombel {

// The moving parts of the menu's screens, as their handles name them.
enum class ScreenPart {
    Background,     // a full screen's sheet
    BackButton,     // a full screen's back button
    ScrollView,     // the list of a screen
    DaysLeft,       // the battle pass's season label
    CancelButton,   // the loading screen's cancel button
    Buttons,        // a row of buttons: the main menu's, the wardrobe's categories
    LevelBar,       // the main menu's level bar
    SettingsButton, // the main menu's settings button
};

enum class MoveAxis { X, Y };

// A row of buttons moves as a fan around its middle button (index
// `centre`): button i takes durationStep x (centre - |i - centre|) longer
// and starts delayStep x |i - centre| later, so with five buttons and a
// step of 0.1 the durations are +0, +0.1, +0.2, +0.1, +0 and the middle
// one lands last.
struct FanDef {
    float durationStep = 0.0f;
    float delayStep = 0.0f;
    int centre = 2;
};

// One tween of a sequence: a part's anchored x or y to `to`.
struct ScreenMove {
    ScreenPart part = ScreenPart::Background;
    MoveAxis axis = MoveAxis::Y;
    float to = 0.0f;
    float duration = 0.0f;
    Ease ease = DefaultEase;
    float delay = 0.0f;
    FanDef fan{};
    // Its landing ends the sequence (the screen's input goes on, or the
    // screen is hidden); the first element lands for a row.
    bool lands = false;
};

} // namespace pombel
