#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace pombel {

// The one seedable source of randomness. Integer ranges exclude their upper
// bound; float ranges include both ends. Results depend only on the seed.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next(); // 64 uniformly random bits

    int Range(int minInclusive, int maxExclusive); // returns min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value(); // in [0, 1]
    glm::vec2 InsideUnitCircle();

private:
    uint64_t state[4] = {};
};

} // namespace pombel
