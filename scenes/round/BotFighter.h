#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"

namespace pombel {

class SceneObject;
class ScorePanel;
class World;

struct BotFighterDef {
    glm::vec3 position{0.0f};
    glm::vec4 color{0.30f, 0.62f, 0.98f, 1.0f}; // its place and name on the board
    Ref<ScorePanel> row;
    std::string botName = "Bot1"; // the bot's tween ids; one per bot of a scene
    float speed = 5.0f;           // world units per second

    // Its navigation agent.
    float agentRadius = 0.45f;
    float agentHeight = 2.0f;
    float agentAcceleration = 20.0f;  // up to speed in a quarter of a second
    float agentAngularSpeed = 540.0f; // degrees per second: it faces where it runs at once
};

// A bot: the "FighterBody" template made a fighter of the round (record,
// name plate, row), with a navigation agent and the Bot, which puts on its
// look and takes its name from the round's outfitter when it wakes. It faces
// +z, as its look does. Empty when the template cannot be built (the reason
// is logged).
Ref<SceneObject> BuildBotFighter(World& world, const BotFighterDef& def);

} // namespace pombel
