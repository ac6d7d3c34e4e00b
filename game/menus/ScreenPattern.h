#pragma once

#include <functional>

namespace pombel {

struct FullScreenMotion;
struct ScreenWidgets;

// The one way the menu's full screens open and close: opening hides the
// main menu, shows the screen and plays its opening, switching its input on
// as the last step; closing switches the input off first, plays its
// closing, then hides the screen and brings the main menu back.
class ScreenPattern {
public:
    // `onOpened` replaces the switching on of the input at the end (the
    // loading screen starts its show there).
    static void Open(const ScreenWidgets& screen, const FullScreenMotion& motion,
                     const std::function<void()>& hideMenu, std::function<void()> onOpened = {});
    static void Close(const ScreenWidgets& screen, const FullScreenMotion& motion,
                      std::function<void()> showMenu);
    // Hidden, input off, every part where the closing leaves it.
    static void PlaceClosed(const ScreenWidgets& screen, const FullScreenMotion& motion);
};

} // namespace pombel
