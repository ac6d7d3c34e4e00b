#pragma once

#include "engine/core/Component.h"

namespace pombel {

enum class UiBehaviourKind {
    Rect,
    Canvas,
    Graphic,
    Group,
    Mask,
    Fitter,
    LayoutGroup,
    Other,
};

// Base of every interface component. The layout pass visits each object's
// components once and sorts them by kind, so it needs no type searches.
class UiBehaviour : public Component {
public:
    virtual UiBehaviourKind UiKind() const { return UiBehaviourKind::Other; }
};

} // namespace pombel
