/*
 * Holds the timings, easings and resting places of the menu's transitions as constant tables;
 * nothing here moves a widget. Each function builds its table on the first call and returns the
 * same object from then on, so callers may keep the reference but cannot change it. A full-screen
 * step names a part, an axis and the coordinate to end at, with no starting point, so the place
 * where a closing leaves a part is where its next opening begins. Overlay tables instead override
 * a few defaults of OverlayMotion. Steps within a sequence overlap freely, and their delays set
 * the order seen on screen.
 */
#include "game/menus/ScreenMotions.h"

#include "game/menus/MenuLayout.h"

namespace pombel::ScreenMotions {

namespace {

using enum ScreenPart;
using MenuLayout::HalfHeight;
using MenuLayout::Height;
using MenuLayout::Width;

constexpr MoveAxis X = MoveAxis::X;
constexpr MoveAxis Y = MoveAxis::Y;
// Shared by the back buttons and the menu's settings button, so both rest in the same spot;
// changing it moves them together.
constexpr float BackButtonShownX = -36.0f; // from the right edge
constexpr float WardrobeListShownY = -10.0f;
// Rise goes with buttons coming in and Spread with buttons going out. One stretches durations and
// the other staggers starts, so the two directions are not mirror images.
constexpr FanDef Rise{.durationStep = 0.1f}; // the middle button lands last
constexpr FanDef Spread{.delayStep = 0.05f}; // the outer buttons leave last

// The arena chooser and the settings share it.
FullScreenMotion SheetWithBackButton() {
    // Opening, the background slides from 0.7 to 1.0 s and the back button follows from 1.0 to 1.6
    // s, so the button never arrives before its sheet. Closing, the button takes 0 to 0.6 s and
    // the background 0.3 to 0.6 s, both ending together. The step marked lands is the one that
    // finishes the sequence, so keep it on a step that ends last when retiming.
    return {
        .open = {{.part = Background, .axis = Y, .to = 0, .duration = 0.3f, .delay = 0.7f},
                 {.part = BackButton,
                  .axis = X,
                  .to = BackButtonShownX,
                  .duration = 0.6f,
                  .ease = Ease::OutBack,
                  .delay = 1.0f,
                  .lands = true}},
        .close = {
            {.part = BackButton, .axis = X, .to = Width, .duration = 0.6f, .ease = Ease::InBack},
            {.part = Background,
             .axis = Y,
             .to = -Height,
             .duration = 0.3f,
             .ease = Ease::InQuad,
             .delay = 0.3f,
             .lands = true}}};
}

} // namespace

// The first two sequences share their targets and differ in delay: at the entrance the level bar
// and the settings button wait 0.3 s, so they arrive at 0.9 s instead of 0.6 s, while the buttons
// start at once. In the way out no step is marked as landing; hideAfterSeconds ends it instead.
// The slides last 0.6 s, so 0.7 s leaves 0.1 s for the delays Spread adds. A longer slide or a
// wider spread needs a later hide, or buttons would vanish while still moving.
const MainMenuMotion& MainMenu() {
    static const MainMenuMotion motion{
        .in = {{.part = LevelBar,
                .axis = X,
                .to = 0,
                .duration = 0.6f,
                .ease = Ease::OutBack,
                .lands = true},
               {.part = SettingsButton,
                .axis = X,
                .to = BackButtonShownX,
                .duration = 0.6f,
                .ease = Ease::OutBack},
               {.part = Buttons,
                .axis = Y,
                .to = 0,
                .duration = 0.6f,
                .ease = Ease::OutBack,
                .fan = Rise}},
        .entrance = {{.part = LevelBar,
                      .axis = X,
                      .to = 0,
                      .duration = 0.6f,
                      .ease = Ease::OutBack,
                      .delay = 0.3f,
                      .lands = true},
                     {.part = SettingsButton,
                      .axis = X,
                      .to = BackButtonShownX,
                      .duration = 0.6f,
                      .ease = Ease::OutBack,
                      .delay = 0.3f},
                     {.part = Buttons,
                      .axis = Y,
                      .to = 0,
                      .duration = 0.6f,
                      .ease = Ease::OutBack,
                      .fan = Rise}},
        .out = {{.part = LevelBar, .axis = X, .to = -Width, .duration = 0.6f, .ease = Ease::InBack},
                {.part = SettingsButton,
                 .axis = X,
                 .to = Width,
                 .duration = 0.6f,
                 .ease = Ease::InBack},
                {.part = Buttons,
                 .axis = Y,
                 .to = -HalfHeight,
                 .duration = 0.6f,
                 .ease = Ease::InBack,
                 .fan = Spread}},
        .hideAfterSeconds = 0.7f};
    return motion;
}

// Has its own table although the numbers equal those of Settings; an edit in SheetWithBackButton
// changes both screens.
const FullScreenMotion& Levels() {
    static const FullScreenMotion motion = SheetWithBackButton();
    return motion;
}

const FullScreenMotion& Settings() {
    static const FullScreenMotion motion = SheetWithBackButton();
    return motion;
}

// All three parts move together, 0.7 to 1.3 s when opening and 0 to 0.6 s when closing, each
// leaving by its own side: the list down, the days left to the left, the back button to the right.
// With equal end times a single landing mark serves for all; if one part is slowed, the mark
// should move to it. The 0.7 s wait matches the main menu's hideAfterSeconds, so if both start
// together the menu is gone before anything appears.
const FullScreenMotion& BattlePass() {
    static const FullScreenMotion motion{
        .open = {{.part = BackButton,
                  .axis = X,
                  .to = BackButtonShownX,
                  .duration = 0.6f,
                  .ease = Ease::OutBack,
                  .delay = 0.7f},
                 {.part = DaysLeft,
                  .axis = X,
                  .to = 0,
                  .duration = 0.6f,
                  .ease = Ease::OutBack,
                  .delay = 0.7f},
                 {.part = ScrollView,
                  .axis = Y,
                  .to = 0,
                  .duration = 0.6f,
                  .ease = Ease::OutBack,
                  .delay = 0.7f,
                  .lands = true}},
        .close = {
            {.part = ScrollView,
             .axis = Y,
             .to = -HalfHeight,
             .duration = 0.6f,
             .ease = Ease::InBack},
            {.part = DaysLeft, .axis = X, .to = -Width, .duration = 0.6f, .ease = Ease::InBack},
            {.part = BackButton,
             .axis = X,
             .to = Width,
             .duration = 0.6f,
             .ease = Ease::InBack,
             .lands = true}}};
    return motion;
}

// The back button opens first, at 0.6 s, just as the menu's settings button would have finished
// leaving the same spot if both started together. The list and the buttons follow at 0.8 s, and
// the list lands at 1.4 s. On closing the back button waits 0.1 s and so ends at 0.7 s, after the
// list's 0.6 s, which gives the fanned buttons the same extra time.
const FullScreenMotion& Wardrobe() {
    static const FullScreenMotion motion{.open = {{.part = BackButton,
                                                   .axis = X,
                                                   .to = BackButtonShownX,
                                                   .duration = 0.6f,
                                                   .ease = Ease::OutBack,
                                                   .delay = 0.6f},
                                                  {.part = Buttons,
                                                   .axis = Y,
                                                   .to = 0,
                                                   .duration = 0.6f,
                                                   .ease = Ease::OutBack,
                                                   .delay = 0.8f,
                                                   .fan = Rise},
                                                  {.part = ScrollView,
                                                   .axis = Y,
                                                   .to = WardrobeListShownY,
                                                   .duration = 0.6f,
                                                   .ease = Ease::OutQuint,
                                                   .delay = 0.8f,
                                                   .lands = true}},
                                         .close = {{.part = ScrollView,
                                                    .axis = Y,
                                                    .to = -HalfHeight,
                                                    .duration = 0.6f,
                                                    .ease = Ease::InQuint},
                                                   {.part = Buttons,
                                                    .axis = Y,
                                                    .to = -HalfHeight,
                                                    .duration = 0.6f,
                                                    .ease = Ease::InBack,
                                                    .fan = Spread},
                                                   {.part = BackButton,
                                                    .axis = X,
                                                    .to = Width,
                                                    .duration = 0.6f,
                                                    .ease = Ease::InBack,
                                                    .delay = 0.1f,
                                                    .lands = true}}};
    return motion;
}

// The shop's shell with its offer list; the no-internet panel, the spinner
// and the buy button join it with their content.
const FullScreenMotion& Shop() {
    // The background and the list have the same axis, targets, timing and easing in both
    // directions, so they move as one sheet. Change their steps in pairs, or the list will drift
    // off its background. The back button's steps equal those of SheetWithBackButton but are
    // written out here, so edits there do not reach the shop.
    static const FullScreenMotion motion{
        .open = {{.part = Background, .axis = Y, .to = 0, .duration = 0.3f, .delay = 0.7f},
                 {.part = ScrollView, .axis = Y, .to = 0, .duration = 0.3f, .delay = 0.7f},
                 {.part = BackButton,
                  .axis = X,
                  .to = BackButtonShownX,
                  .duration = 0.6f,
                  .ease = Ease::OutBack,
                  .delay = 1.0f,
                  .lands = true}},
        .close = {
            {.part = BackButton, .axis = X, .to = Width, .duration = 0.6f, .ease = Ease::InBack},
            {.part = ScrollView,
             .axis = Y,
             .to = -Height,
             .duration = 0.3f,
             .ease = Ease::InQuad,
             .delay = 0.3f},
            {.part = Background,
             .axis = Y,
             .to = -Height,
             .duration = 0.3f,
             .ease = Ease::InQuad,
             .delay = 0.3f,
             .lands = true}}};
    return motion;
}

// The loading screen's cancel button; the show between is the play flow's.
const FullScreenMotion& Loading() {
    // With one part, that part's step must carry the landing mark in both directions: the button
    // rises from 0.7 to 1.3 s and drops from 0 to 0.6 s.
    static const FullScreenMotion motion{.open = {{.part = CancelButton,
                                                   .axis = Y,
                                                   .to = 0,
                                                   .duration = 0.6f,
                                                   .ease = Ease::OutBack,
                                                   .delay = 0.7f,
                                                   .lands = true}},
                                         .close = {{.part = CancelButton,
                                                    .axis = Y,
                                                    .to = -HalfHeight,
                                                    .duration = 0.6f,
                                                    .ease = Ease::InBack,
                                                    .lands = true}}};
    return motion;
}

// The pattern's own numbers: its buttons rest at -400, below the panel.
const OverlayMotion& Feedback() {
    // The empty braces keep each default of OverlayMotion, so changing a default there changes
    // this form and also the overlays that do not override it.
    static const OverlayMotion motion{};
    return motion;
}

// Shown from the menu's creation, like the rating prompt.
const OverlayMotion& NameEntry() {
    // buttonsOutY counts from the panel's middle, so it has to follow the panel's height. A panel
    // 600 high has its bottom edge at -300, which would put the buttons' centres 30 below it here,
    // against 100 below it with the default -400.
    static const OverlayMotion motion{.buttonsOutY = -330.0f};
    return motion;
}

// Shown from the menu's creation with its buttons out; it closes like the
// feedback form.
const OverlayMotion& Review() {
    // The smallest offset of the overlays, so a taller panel would hide more of the buttons unless
    // this is lowered with it.
    static const OverlayMotion motion{.buttonsOutY = -215.0f};
    return motion;
}

const OverlayMotion& Internet() {
    static const OverlayMotion motion{.buttonsOutY = -340.0f};
    return motion;
}

const OverlayMotion& CoinPack() {
    // The background clears in 0.3 s but the panel keeps the default 0.6 s for its drop. Hiding at
    // the end of the fade would cut the drop halfway, so the hide waits for the panel.
    static const OverlayMotion motion{.shownAlpha = 0.3f,
                                      .fadeInSeconds = 0.3f,
                                      .buttonsOutY = -550.0f,
                                      .fadeOutSeconds = 0.3f,
                                      .fadeOutEase = DefaultEase,
                                      .hideWhenPanelDown = true};
    return motion;
}

// The popup's shell; its own delays on closing come with its content.
const OverlayMotion& UnlockPopup() {
    // Uses the coin pack's lighter, quicker background, dimming to 0.3 rather than the default
    // 0.6, but its buttons rest 200 higher, at -350 instead of -550.
    static const OverlayMotion motion{.shownAlpha = 0.3f,
                                      .fadeInSeconds = 0.3f,
                                      .buttonsOutY = -350.0f,
                                      .fadeOutSeconds = 0.3f,
                                      .fadeOutEase = DefaultEase};
    return motion;
}

} // namespace pombel::ScreenMotions
