#include "engine/render/DepthOfField.h"

#include <algorithm>
#include <cmath>

namespace pombel {

namespace {
constexpr float MillimetresPerUnit = 1000.0f;
// Focus closer than the focal length cannot be reached: blur all the way.
constexpr float ClosestFocusBeyondLens = 1e-4f;
constexpr float NearestDistance = 1e-4f;
} // namespace

float DepthOfField::BlurScale(const DepthOfFieldSettings& s, float screenHeight) {
    const float f = s.focalLength / MillimetresPerUnit;
    const float n = std::clamp(s.aperture, MinAperture, MaxAperture);
    const float beyondLens = std::max(s.focusDistance - f, ClosestFocusBeyondLens);
    // Circle of confusion on the sensor: f^2 / (N (S1 - f)) * |S2 - S1| / S2.
    const float sensor = s.sensorHeight / MillimetresPerUnit;
    return f * f / (n * beyondLens) / sensor * screenHeight;
}

float DepthOfField::BlurRadius(const DepthOfFieldSettings& s, float distance, float screenHeight) {
    const float d = std::max(distance, NearestDistance);
    const float radius = std::abs(d - s.focusDistance) / d * BlurScale(s, screenHeight);
    return std::min(radius, s.maxBlurRadius * screenHeight);
}

} // namespace pombel
