#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class Character;
class SceneObject;
class ScorePanel;
class World;

// The template of a fighter's floating score text ("+8" rising over it).
inline constexpr const char* FadingScoreTemplate = "FadingScore";

struct FighterRecordDef {
    glm::vec4 color{1.0f};
    Ref<ScorePanel> row; // the fighter's row on the live scoreboard
};

// Registers the floating score text's template; safe to call again.
void RegisterFighterTemplates(World& world);

// Makes a fighter body (the "FighterBody" or "Fighter" template) a fighter
// of the round: its Character and Inventory, wired to the body's shadow,
// shield and stun stars, and a label over its head (the name on a plate and
// the floating score texts) that keeps facing the camera.
Character& AddFighterRecord(SceneObject& body, const FighterRecordDef& def);

} // namespace pombel
