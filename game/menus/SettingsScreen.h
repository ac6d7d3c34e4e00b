#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

class Bar;
class Button;
class Toggle;

// The settings screen's content, every number of it in one place.
struct SettingsScreenDef {
    float rowHeight = 150.0f;
    float rowGap = 36.0f;
    float labelSize = 60.0f;
    glm::vec4 labelColor{1.0f};
    std::string musicLabel = "Music";
    std::string effectsLabel = "Effects";
    std::string analyticsLabel = "Share analytics";
    std::string motionLabel = "Reduced motion";
    int volumeStep = 10; // percent per press

    MenuButtonDef stepButton{.size = {116.0f, 116.0f},
                             .radius = 36.0f,
                             .lip = 12.0f,
                             .faceColor = {0.36f, 0.62f, 1.0f, 1.0f},
                             .lipColor = {0.18f, 0.32f, 0.72f, 1.0f},
                             .iconSize = {76.0f, 76.0f}};
    glm::vec2 barSize{300.0f, 64.0f};
    float controlGap = 16.0f;
    glm::vec4 trackColor{0.12f, 0.10f, 0.30f, 0.9f};
    glm::vec4 fillColor{0.44f, 0.90f, 0.36f, 1.0f};
    float valueSize = 40.0f;

    float toggleSize = 116.0f;
    glm::vec4 toggleColor{0.12f, 0.10f, 0.30f, 0.9f};
    glm::vec4 checkColor{0.44f, 0.90f, 0.36f, 1.0f};

    MenuButtonDef feedbackButton{.name = "Feedback Button",
                                 .size = {620.0f, 150.0f},
                                 .radius = 50.0f,
                                 .lip = 16.0f,
                                 .faceColor = {1.0f, 0.78f, 0.16f, 1.0f},
                                 .lipColor = {0.88f, 0.44f, 0.06f, 1.0f},
                                 .label = "SEND FEEDBACK",
                                 .labelSize = 56.0f};
    float versionSize = 40.0f;
    glm::vec2 versionBox{900.0f, 60.0f};
    glm::vec4 versionColor{1.0f, 1.0f, 1.0f, 0.8f};
};

// The settings the player changes (music and effects volume, analytics
// sharing, reduced motion; see PlayerSettings), the way to the feedback
// form, and the game's version. Shows the saved choices whenever it is
// shown; every change is saved and applied at once.
class SettingsScreen : public Component {
public:
    Ref<Bar> musicBar{};
    Ref<Text> musicValueTMP{};
    Ref<Bar> effectsBar{};
    Ref<Text> effectsValueTMP{};
    Ref<Toggle> analyticsToggle{};
    Ref<Toggle> motionToggle{};
    Ref<Text> versionTMP{};
    Ref<Button> feedbackButton{}; // the scene wires it to the feedback form
    int volumeStep = 10;

    void Awake() override;
    void OnEnable() override;

    // Shows the saved choices.
    void Refresh();
    // One step louder (+1) or softer (-1).
    void StepMusic(int direction);
    void StepEffects(int direction);
    void SetAnalyticsSharing(bool on);
    void SetReducedMotion(bool on);

    static std::string VersionText(); // "Version 0.1.0"

    // Builds the content into `content` (the settings sheet's inner area).
    static SettingsScreen& Build(RectTransform& content, const MenuLook& look,
                                 const SettingsScreenDef& def);
};

} // namespace pombel
