#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Beside an Image drawn with a "UI/FrostedBlur" material: the image shows
// only while the material's "_FrostIntensity" is above 0. A layer at rest
// then reads no blurred level, and the blur chain makes only the levels
// something drawn reads, so it costs nothing until it rises.
class BlurLayer : public Component {
public:
    // After the frame's tweens and scripts have set the intensity.
    static constexpr int LateOrder = 1000;

    int ExecutionOrder() const override { return LateOrder; }
    void LateUpdate() override;
};

} // namespace pombel
