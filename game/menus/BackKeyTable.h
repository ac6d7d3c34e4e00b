#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pombel {

// One row of the back key's fixed priority table: a screen, whether it is
// shown, whether its group takes input, and what the key does to it.
struct BackKeyRow {
    std::string screen{};
    std::function<bool()> shown{};
    std::function<bool()> interactable{};
    std::function<void()> action{};
};

// The device's back key (Escape) in the menu. Every frame the rows are
// checked in order and the first shown screen decides: the key acts on it
// only when it went down this frame and the screen takes input; either way
// no later row is looked at.
class BackKeyTable {
public:
    std::vector<BackKeyRow> rows{};

    // The index of the row that decided (-1 when no screen is shown).
    int Handle(bool keyDown) const;
};

} // namespace pombel
