/*
 * Opens and closes full screens by starting a motion's sequence and handing it the remaining steps
 * as a callback, so that visibility, input and movement change in a fixed order.
 */
#include "game/menus/ScreenPattern.h"

#include "engine/core/SceneObject.h"
#include "game/menus/ScreenMotions.h"
#include "game/menus/ScreenWidgets.h"

namespace pombel {

void ScreenPattern::Open(const ScreenWidgets& screen, const FullScreenMotion& motion,
                         const std::function<void()>& hideMenu, std::function<void()> onOpened) {
    if (hideMenu) hideMenu();
    screen.SetShown(true);
    screen.SetInteractable(false);
    // The callback holds its own copy of the handles, because it can run after Open has returned.
    if (!onOpened) onOpened = [screen] { screen.SetInteractable(true); };
    motion.open.Play(screen, std::move(onOpened));
}

void ScreenPattern::Close(const ScreenWidgets& screen, const FullScreenMotion& motion,
                          std::function<void()> showMenu) {
    screen.SetInteractable(false);
    motion.close.Play(screen, [screen, showMenu = std::move(showMenu)] {
        screen.SetShown(false);
        if (showMenu) showMenu();
    });
}

void ScreenPattern::PlaceClosed(const ScreenWidgets& screen, const FullScreenMotion& motion) {
    screen.SetShown(false);
    screen.SetInteractable(false);
    // The closing's end positions are where the next opening starts from.
    motion.close.Place(screen);
}

} // namespace pombel
