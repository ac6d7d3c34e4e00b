#pragma once

#include "engine/ui/UiBehaviour.h"

namespace pombel {

// Clips everything below it (drawing and pointers) to its rectangle's
// on-screen bounds, e.g. a scrolling strip's viewport. Screen canvases only;
// nested masks intersect.
class RectMask : public UiBehaviour {
public:
    UiBehaviourKind UiKind() const override { return UiBehaviourKind::Mask; }
};

} // namespace pombel
