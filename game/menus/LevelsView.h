#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/menus/MenuWidgets.h"

namespace pombel {

class Achievement;
class AchievementPanel;
class LevelPanel;
class UiMaterial;

// One arena of the chooser, as the scene gives it.
struct LevelPanelDef {
    std::string title{};         // "Forest"
    std::string levelName{};     // its backdrop scene
    std::string playLevelName{}; // its play scene
    std::string picture{};       // a sprite (see ArenaPicture)
    bool fog = true;
    glm::vec4 fogColor{1.0f};
    std::shared_ptr<const Achievement> achievement{}; // unlocks the arena; none: open
};

// The chooser's panels, stacked from the top of its sheet.
struct LevelsViewDef {
    glm::vec2 panelSize{880.0f, 330.0f};
    float gap = 34.0f;
    float selectionRim = 14.0f;
    float radius = 56.0f;
    glm::vec4 selectionColor{1.0f, 0.88f, 0.30f, 1.0f};
    float checkSize = 110.0f;
    glm::vec4 checkBadgeColor{0.30f, 0.78f, 0.34f, 1.0f};
    float titleSize = 84.0f;
    glm::vec2 titleInset{40.0f, 20.0f};
    float titleHeight = 110.0f;
    float lockSize = 150.0f;
    glm::vec4 lockColor{1.0f, 1.0f, 1.0f, 0.95f};
    glm::vec4 lockedTint{0.62f, 0.62f, 0.68f, 1.0f};
    glm::vec2 progressSize{600.0f, 56.0f};
    float progressY = 118.0f; // from the panel's middle: above the lock, clear of the title
    glm::vec4 progressTrack{0.10f, 0.10f, 0.22f, 0.85f};
    glm::vec4 progressFill{1.0f, 0.80f, 0.20f, 1.0f};
    float progressTextSize = 38.0f;
    glm::vec2 shadowOffset{3.0f, -3.0f};
    // The next achievement's strip under the arenas: its badge on the left,
    // its description over a bar on the right.
    glm::vec2 achievementSize{880.0f, 150.0f};
    float achievementBottom = 100.0f; // from the sheet's inner bottom: above the ad banner
    glm::vec4 achievementColor{0.20f, 0.13f, 0.46f, 0.9f};
    float achievementBadgeSize = 140.0f;
    float achievementTextSize = 40.0f;
    glm::vec2 achievementBarSize{680.0f, 36.0f};
    float achievementBarY = -34.0f;
    float achievementTextY = 28.0f;
};

class LevelsView {
public:
    // Builds one panel per arena into `content` (the chooser sheet's inner
    // area), with their button wiring left to the caller.
    static std::vector<Ref<LevelPanel>> Build(RectTransform& content, const MenuLook& look,
                                              const LevelsViewDef& def,
                                              const std::vector<LevelPanelDef>& panels);
    // The next achievement's panel at the bottom of `content`, hidden until
    // its manager gives it one.
    static Ref<AchievementPanel> BuildAchievementPanel(RectTransform& content, const MenuLook& look,
                                                       const LevelsViewDef& def);
};

} // namespace pombel
