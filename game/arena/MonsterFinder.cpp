#include "game/arena/MonsterFinder.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arena/Bot.h"
#include "game/arena/Spawner.h"
#include "game/common/GameTags.h"

namespace pombel {

// The round's spawner answers from its pool; a world without one (a bot on
// its own in a test or a demo) looks at every active monster: they all walk
// on the "Slime" layer with a navigation agent.
Transform* MonsterFinder::FindClosest(Bot& bot) {
    World& world = bot.GetWorld();
    if (const Spawner* spawner = Spawner::Instance(world))
        return spawner->FindClosestSpawnableWorldPosition(bot.GetTransform());
    const int monsters = Physics(world).Layers().NameToLayer(Layers::Slime);
    const glm::vec3 from = bot.GetTransform().Position();
    Transform* closest = nullptr;
    float best = 0.0f;
    for (NavAgent* agent : world.FindObjectsOfType<NavAgent>()) {
        if (agent->Object().Layer() != monsters) continue;
        Transform& t = agent->GetTransform();
        const glm::vec3 d = t.Position() - from;
        const float distance = glm::dot(d, d);
        if (!closest || distance < best) {
            closest = &t;
            best = distance;
        }
    }
    return closest;
}

} // namespace pombel
