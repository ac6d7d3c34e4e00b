#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pombel {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::Linear;
    glm::vec4 color{0.78f, 0.90f, 1.0f, 1.0f};
    float start = 15.0f;   // linear
    float end = 60.0f;     // linear
    float density = 0.02f; // exponential modes
};

// Light, ambient, fog, sky and blob shadows for one world's pictures.
struct Environment {
    glm::vec3 lightDirection{-0.4f, -1.0f, 0.3f}; // the way the light travels
    glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
    float lightIntensity = 0.62f;
    glm::vec3 ambientSky{0.50f, 0.55f, 0.66f};    // ambient from above
    glm::vec3 ambientGround{0.36f, 0.32f, 0.30f}; // ambient from below
    FogSettings fog;
    glm::vec4 skyTop{0.36f, 0.64f, 0.98f, 1.0f};
    glm::vec4 skyHorizon{0.80f, 0.92f, 1.0f, 1.0f};
    // Blob shadows: a soft dark disc on the ground plane under each object
    // that casts one, fading as the object rises.
    float shadowGroundHeight = 0.0f;
    glm::vec4 shadowColor{0.05f, 0.08f, 0.12f, 0.45f};
    float shadowFadeHeight = 4.0f;
};

} // namespace pombel
