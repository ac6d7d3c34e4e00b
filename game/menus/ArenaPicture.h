#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pombel {

// An arena's picture on its chooser panel, painted from the arena's own
// colors: a sky from its horizon up, rolling hills and its ground, a sun,
// in a rounded card. Painted at its first use, like every sprite.
struct ArenaPictureDef {
    glm::ivec2 size{600, 250}; // pixels
    float cornerRadius = 40.0f;
    glm::vec4 skyTop{0.33f, 0.62f, 0.98f, 1.0f};
    glm::vec4 skyHorizon{0.80f, 0.91f, 1.0f, 1.0f};
    glm::vec4 hills{0.36f, 0.62f, 0.27f, 1.0f};
    glm::vec4 ground{0.47f, 0.78f, 0.31f, 1.0f};
    glm::vec4 sun{1.0f, 0.93f, 0.55f, 1.0f};
    float horizon = 0.42f; // of the height, from the bottom
};

class ArenaPicture {
public:
    // Offers the picture under `name` (kept if one is there already).
    static void Offer(const std::string& name, const ArenaPictureDef& def);
    // The color of the pixel centre `p` (pixels, y up), alpha included.
    static glm::vec4 ColorAt(const ArenaPictureDef& def, glm::vec2 p);
};

} // namespace pombel
