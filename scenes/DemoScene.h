#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pombel {

class Scene;
class SceneManager;

inline constexpr const char* DemoSceneName = "Demo";

// The menu panel at the top of the demo, in canvas units of the 1080 x 1920
// reference (a portrait window shows it at width / 1080 pixels per unit).
// Every number of the panel lives here.
struct DemoPanelDef {
    float topMargin = 70.0f; // from the top of the screen to the panel
    glm::vec2 size{960.0f, 690.0f};
    float cornerRadius = 84.0f;
    float rim = 16.0f; // the darker edge around the panel's face
    glm::vec4 rimColor{0.27f, 0.17f, 0.58f, 1.0f};
    glm::vec4 faceColor{0.52f, 0.40f, 0.97f, 1.0f};

    // Texts: the game font (setting "font_path", else "font_fallback_path"),
    // outlined through the font's shared material.
    float outlineWidth = 0.55f; // of the distance field's reach
    glm::vec4 outlineColor{0.16f, 0.08f, 0.36f, 1.0f};
    std::string title = "Pombel";
    float titleSize = 210.0f;
    float titleTop = 40.0f; // from the panel's top to the title's box
    float titleHeight = 240.0f;
    glm::vec4 titleColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string subtitle = "Tap PLAY and jump in!";
    float subtitleSize = 64.0f;
    float subtitleTop = 282.0f;
    float subtitleHeight = 90.0f;
    glm::vec4 subtitleColor{1.0f, 0.93f, 0.45f, 1.0f};

    // Stars on the panel's top corners.
    float starSize = 150.0f;
    glm::vec2 starOffset{440.0f, -30.0f}; // from the panel's top centre
    float starTilt = 14.0f;               // degrees
    glm::vec4 starColor{1.0f, 0.85f, 0.22f, 1.0f};

    // The PLAY button: a face over a darker lip; pressed, the face sinks
    // onto the lip. A click plays `clickSound`.
    glm::vec2 buttonSize{600.0f, 210.0f};
    float buttonBottom = 60.0f; // from the panel's bottom
    float buttonLip = 22.0f;
    float buttonRadius = 70.0f;
    glm::vec4 buttonFaceColor{1.0f, 0.78f, 0.16f, 1.0f};
    glm::vec4 buttonLipColor{0.88f, 0.44f, 0.06f, 1.0f};
    std::string buttonLabel = "PLAY";
    float buttonLabelSize = 124.0f;
    glm::vec4 buttonLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string clickSound = "UIClick";

    // A hand pointing at the button, bobbing.
    float handSize = 150.0f;
    glm::vec2 handOffset{-70.0f, 50.0f}; // fingertip from the button's lower-right corner
    float handBob = 18.0f;
    float handBobSeconds = 0.55f;
};

inline const DemoPanelDef DemoPanel{};

// Object names tests and tools look up.
inline constexpr const char* DemoPanelName = "Menu Panel";
inline constexpr const char* DemoTitleName = "Title";
inline constexpr const char* DemoPlayButtonName = "Play Button";
inline constexpr const char* DemoPlayFaceName = "Play Face";

// A small sunny arena that shows the renderer: lit ground, trees, rocks, a
// fighter, slimes, a spinning star with sparkles, fog and blob shadows,
// seen from above at 45 degrees; over it, a menu panel with the outlined
// title and a PLAY button that clicks.
void BuildDemoScene(Scene& scene);
// Registers BuildDemoScene under DemoSceneName.
void RegisterDemoScene(SceneManager& scenes);

} // namespace pombel
