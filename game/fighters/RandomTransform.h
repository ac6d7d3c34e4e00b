#pragma once

namespace pombel {

class Random;
class Transform;

// A tool for scene builders, never run while the game plays: gives a prop a
// random heading and size, drawn from the world's random source so a seeded
// build places the same props every time.
class RandomTransform {
public:
    static constexpr float MinYaw = 0.0f;
    static constexpr float MaxYaw = 360.0f;
    static constexpr float MinScale = 0.2f;
    static constexpr float MaxScale = 0.8f;

    // World yaw uniform in [0, 360] (pitch and roll 0), then a uniform local
    // scale uniform in [0.2, 0.8].
    static void Apply(Transform& transform, Random& random);
};

} // namespace pombel
