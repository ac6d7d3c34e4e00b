#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class RectTransform;
class Text;

// One fighter's row on the live scoreboard: place, name and score. Moves
// and resizes by tweens that a new layout restarts from where the row is.
class ScorePanel : public Component {
public:
    // Scene widgets.
    Ref<RectTransform> scorePanelRectTransform;
    Ref<Text> placementText;
    Ref<Text> nameText;
    Ref<Text> scoreText;
    // "Reposition " / "Resize " and the row object's instance number, set at creation.
    std::string repositionID;
    std::string resizeID;

    static constexpr float MoveSeconds = 0.5f;
    static constexpr const char* RepositionPrefix = "Reposition ";
    static constexpr const char* ResizePrefix = "Resize ";

    void Awake() override;

    void SetName(const std::string& name);
    void SetScore(int score);
    // "1. ", "2. ", ...
    void SetPlace(int place);
    // The place and the name take the fighter's color; the score keeps its own.
    void SetColor(const glm::vec4& color);
    // Slides to `position`; the row becomes its parent's first child, so
    // after a full layout the first place is drawn on top.
    void Reposition(const glm::vec2& position);
    void Resize(const glm::vec2& size);
};

} // namespace pombel
