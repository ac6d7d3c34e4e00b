#pragma once

#include "engine/render/VolumeEffect.h"

namespace pombel {

// A lens's blur by depth: sharp at the focus distance, blurred before and
// after it by the circle of confusion of a lens of `focalLength` at the
// f-number `aperture` (a smaller number blurs more), on a sensor of
// `sensorHeight` filling the screen's height. No blur grows beyond
// `maxBlurRadius` of the screen's height.
struct DepthOfFieldSettings {
    float focusDistance = 10.0f; // world units (metres)
    float aperture = 5.6f;       // f-number, 1 to 32
    float focalLength = 50.0f;   // millimetres
    float sensorHeight = 24.0f;  // millimetres
    float maxBlurRadius = 0.015f;
};

class DepthOfField : public VolumeEffect {
public:
    static constexpr float MinAperture = 1.0f;
    static constexpr float MaxAperture = 32.0f;

    DepthOfFieldSettings settings;

    // Blur radius in pixels of a point at `distance`, on a screen `screenHeight` pixels tall.
    static float BlurRadius(const DepthOfFieldSettings& settings, float distance,
                            float screenHeight);
    // Pixels of blur per unit of |distance - focus| / distance (before the cap).
    static float BlurScale(const DepthOfFieldSettings& settings, float screenHeight);
};

} // namespace pombel
