/*
 * Places the hand from the current angle, then advances it, so the first frame shows (-124, 0).
 */
#include "game/game_state/Tutorial.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace pombel {

void Tutorial::Update() {
    if (handRectTransform) {
        handRectTransform->SetAnchoredPosition({-Radius * std::cos(time), Radius * std::sin(time)});
    }
    time += GetTime().deltaTime * speed;
}

} // namespace pombel
