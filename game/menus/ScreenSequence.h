#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "game/menus/ScreenMove.h"

namespace pombel {

struct ScreenWidgets;

// One opening or closing of a screen as data: the tweens that start
// together (each with its own delay), one of which lands last and ends it.
class ScreenSequence {
public:
    ScreenSequence() = default;
    ScreenSequence(std::initializer_list<ScreenMove> moves) : moves(moves) {}

    const std::vector<ScreenMove>& Moves() const { return moves; }

    // Starts every move on `widgets`; `onLanded` runs when the landing move
    // lands (at once, with an error, when the screen lacks that part).
    void Play(const ScreenWidgets& widgets, std::function<void()> onLanded = {}) const;
    // Puts every part where the sequence would leave it, without moving.
    void Place(const ScreenWidgets& widgets) const;

    // Button i's duration and delay in a fan (see FanDef).
    static float FanDuration(const ScreenMove& move, int index);
    static float FanDelay(const ScreenMove& move, int index);

private:
    std::vector<ScreenMove> moves{};
};

} // namespace pombel
