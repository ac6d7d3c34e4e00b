/*
 * Stops at the first row whose shown callback exists and returns true; a row without one counts as
 * hidden.
 */
#include "game/menus/BackKeyTable.h"

namespace pombel {

int BackKeyTable::Handle(bool keyDown) const {
    for (size_t i = 0; i < rows.size(); ++i) {
        const BackKeyRow& row = rows[i];
        if (!row.shown || !row.shown()) continue;
        if (keyDown && row.interactable && row.interactable() && row.action) row.action();
        // Returned even when the key is up or nothing ran.
        return static_cast<int>(i);
    }
    return -1;
}

} // namespace pombel
