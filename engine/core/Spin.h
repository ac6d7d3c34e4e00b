#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Turns its object about its local vertical axis at a steady rate (the stun
// stars' orbit round the head).
class Spin : public Component {
public:
    explicit Spin(float degreesPerSecond) : degreesPerSecond(degreesPerSecond) {}

    float degreesPerSecond;

    void Update() override;

private:
    float angle = 0.0f;
};

} // namespace pombel
