#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace pombel {

class Scene;

inline constexpr const char* AdsDemoSceneName = "AdsDemo";

// Every number of the advertising demo.
struct AdsDemoData {
    glm::vec3 cameraPosition{0.0f, 11.5f, -11.5f};
    glm::vec3 cameraTarget{0.0f, 0.0f, 1.8f};
    float fieldOfView = 55.0f;

    // The hint and status lines at the top, in canvas units.
    float hintTop = 90.0f;
    float lineHeight = 90.0f;
    float hintSize = 58.0f;
    glm::vec4 hintColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 statusColor{1.0f, 0.93f, 0.45f, 1.0f};
    std::string hint = "I: interstitial    R: rewarded video";
    int gainedGutos = 25; // what a watched video grants here
};

// The meadow with the game's process-wide objects, so the house banner
// shows at the bottom; I asks for an interstitial, R shows a rewarded video
// worth `gainedGutos`. A status line tells what is loaded and the Gutos.
void BuildAdsDemoScene(Scene& scene);

} // namespace pombel
