#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "game/common/TemplateIds.h"
#include "game/fighters/EquipmentSlot.h"

namespace pombel {

class SceneObject;
class ScorePanel;
class World;

struct PlayerFighterDef {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    glm::vec4 color{0.98f, 0.42f, 0.30f, 1.0f};
    Ref<ScorePanel> row;
    // A weapon template hung before anything else dresses the fighter; in
    // the round none: the outfitter dresses it from the saved gear.
    const char* weapon = nullptr;
    EquipmentSlot hand = EquipmentSlot::RightHand;
};

// The player's fighter (tag "Player"): the "Fighter" template with its
// record and label, the drag control, the mover and the Player set-up, its
// model carrying Equipment (with `weapon` in hand, if given).
// Empty when the template cannot be built (the reason is logged).
Ref<SceneObject> BuildPlayerFighter(World& world, const PlayerFighterDef& def);

} // namespace pombel
