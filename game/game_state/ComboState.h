#pragma once

namespace pombel {

// What the combo counter reports each frame while a combo runs.
struct ComboState {
    ComboState(int count, bool countChanged, float timeLeft)
        : Count(count), TimeLeft(timeLeft), CountChanged(countChanged) {}

    int Count;         // the combo
    float TimeLeft;    // fraction of the window left: 1 just after a slay, <= 0 when it ends
    bool CountChanged; // true in the first update after a slay
};

} // namespace pombel
