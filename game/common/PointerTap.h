#pragma once

#include "engine/ui/PointerEventData.h"

namespace pombel::PointerTap {

// The tap rule of the menus' cells and tabs: a click counts only for the
// pointer that went down on the same widget. `pointerId` is the widget's
// own field (0 = none).
inline void Down(int& pointerId, const PointerEventData& data) {
    if (pointerId == 0) pointerId = data.pointerId;
}

// True when the click is the remembered pointer's; it is forgotten then.
inline bool Click(int& pointerId, const PointerEventData& data) {
    if (data.pointerId != pointerId) return false;
    pointerId = 0;
    return true;
}

} // namespace pombel::PointerTap
