/*
 * Scripts drags as queued pointer moves, and records links that pass the real opener's check.
 */
#include "engine/platform/NullWindow.h"

#include <algorithm>

namespace pombel {

void NullWindow::Drag(int id, glm::vec2 from, glm::vec2 to, int steps) {
    steps = std::max(steps, 1);
    // Starts at 1: two steps from 0 to 10 queue 5 and 10, ending exactly on `to`.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.QueuePointerMove(id, from + (to - from) * t);
    }
}

bool NullWindow::OpenLink(const std::string& url) {
    const LinkOpener opener;
    if (!opener.BuildArguments(url)) return false;
    openedLinks.push_back(url);
    return true;
}

} // namespace pombel
