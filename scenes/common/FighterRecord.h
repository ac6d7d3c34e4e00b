#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class Character;
class SceneObject;
class UiMaterial;
class ScorePanel;
class World;

// The template of a fighter's floating score text ("+8" rising over it).
inline constexpr const char* FadingScoreTemplate = "FadingScore";

struct FighterRecordDef {
    glm::vec4 color{1.0f};
    Ref<ScorePanel> row; // the fighter's row on the live scoreboard
};

// Registers the floating score text's template; safe to call again (the
// first call decides). With `scoreMaterial` the texts draw with it (the
// round's coin counters, faded by the close-up), else with the font's.
void RegisterFighterTemplates(World& world, std::shared_ptr<UiMaterial> scoreMaterial = nullptr);

// Makes a fighter body (the "FighterBody" or "Fighter" template) a fighter
// of the round: its Character and Inventory, wired to the body's shadow,
// shield and stun stars, and a label over its head (the name on a plate and
// the floating score texts) that keeps facing the camera.
Character& AddFighterRecord(SceneObject& body, const FighterRecordDef& def);

} // namespace pombel
