#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "game/common/TemplateIds.h"

namespace pombel {

class SceneObject;

// The round-headed fighter. The model is a rig of named bones (HumanoidRig.h)
// under its root, each carrying its low-poly part, with the sixteen attach
// points as children of the bones; its root holds the Animator (root motion
// off: a receiver on the model, the player's relay, takes the movement) and
// the ModelTint of the shirt and sleeves.
struct FighterModelDef {
    glm::vec4 tint{0.98f, 0.42f, 0.30f, 1.0f};
    std::string controller = "Fighter1H";
};

void BuildFighterModel(SceneObject& root, const FighterModelDef& def = {});

// The fighter's body: tag and layer "Character", a Rigidbody (no gravity,
// rotation frozen), a solid capsule and the trigger volume, the blob shadow
// ("Shadow"), the shield bubble ("Shield", inactive) and the stun stars
// ("StunStars", a ParticleEffect that does not play until asked). With a
// model, it goes in a child "Model".
void BuildFighterBody(SceneObject& root);
void BuildFighter(SceneObject& root, const FighterModelDef& def = {});

} // namespace pombel
