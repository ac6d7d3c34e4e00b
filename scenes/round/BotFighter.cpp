/*
 * Turns the fighter body template into a computer-run fighter: instantiate, attach the round's
 * record, then add and set up the navigation agent and the Bot.
 */
#include "scenes/round/BotFighter.h"

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/Bot.h"
#include "game/common/TemplateIds.h"
#include "scenes/common/FighterRecord.h"
#include "scenes/prefabs/PrefabCatalog.h"

namespace pombel {

Ref<SceneObject> BuildBotFighter(World& world, const BotFighterDef& def) {
    // The template must be registered before it is instantiated; when it already is, this changes
    // nothing.
    RegisterPrefabs(world);
    // Stays open until the function returns, so it covers every component added below.
    World::BuildScope build(world);
    // glm takes w first, so this quaternion means no rotation.
    const Ref<SceneObject> made = Prefabs(world).Instantiate(
        world, PrefabId::FighterBody, def.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!made) return {}; // the registry logged why
    SceneObject& body = *made;
    AddFighterRecord(body, {.color = def.color, .row = def.row});

    NavAgent& agent = body.AddComponent<NavAgent>();
    agent.speed = def.speed;
    agent.radius = def.agentRadius;
    agent.height = def.agentHeight;
    agent.acceleration = def.agentAcceleration;
    agent.angularSpeed = def.agentAngularSpeed;

    Bot& bot = body.AddComponent<Bot>();
    bot.botName = def.botName;
    // The same value the agent got; change both together.
    bot.speed = def.speed;
    AnimatorControllerLibrary& controllers = Controllers(world);
    bot.animatorController1H = controllers.Get(ControllerName::Fighter1H);
    bot.animatorControllerDualWield = controllers.Get(ControllerName::FighterDualWield);
    return made;
}

} // namespace pombel
