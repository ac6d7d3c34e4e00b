#pragma once

#include "engine/core/Component.h"

namespace pombel {

// A steady spin about the vertical axis, set as a world heading (pitch and
// roll 0). The default turns half a turn a second, counter-clockwise seen
// from above.
class Rotate : public Component {
public:
    float rotateSpeed = -180.0f; // degrees per second; scene data
    float angle = 0.0f;          // degrees

    void Update() override;
};

} // namespace pombel
