/*
 * Alternates a monster between standing and walking on the navigation mesh. While idleLeft is
 * above zero it counts down; when it runs out Walk picks a destination, and arriving there draws a
 * new wait. The animator is fed from the agent's velocity in both phases.
 */
#include "scenes/arena/BackdropWander.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"

namespace pombel {

namespace {

constexpr float ArrivedDistance = 0.1f;
constexpr float AnimationDamp = 0.1f;

} // namespace

void BackdropWander::Start() {
    agent = GetComponent<NavAgent>();
    animator = GetComponent<Animator>();
    body = GetComponent<Rigidbody>();
    // Taken once, so each walk is picked round the starting place and the monster does not stray
    // further with every trip.
    home = GetTransform().Position();
    // Not all in step: each waits its own while before the first walk.
    idleLeft = GetWorld().random.Range(0.0f, idleSecondsMax);
}

void BackdropWander::Update() {
    // Without an agent nothing below can run; a missing body or animator only skips its own part.
    if (!agent) return;
    const float dt = GetTime().deltaTime;
    // The agent moves the monster; the body only follows.
    if (body) body->velocity = glm::vec3(0.0f);
    if (idleLeft > 0.0f) {
        idleLeft -= dt;
        if (idleLeft <= 0.0f) Walk();
    } else if (agent->RemainingDistance() < ArrivedDistance) {
        idleLeft = GetWorld().random.Range(idleSecondsMin, idleSecondsMax);
    }
    if (!animator) return;
    const glm::vec3 velocity = agent->Velocity();
    const float speed = glm::length(velocity);
    const glm::vec3 local = GetTransform().InverseTransformDirection(velocity);
    animator->SetFloat("Forward", speed, AnimationDamp, dt);
    // The sideways share of the walking direction, from -1 to 1: a local velocity of (1, 0, 1)
    // gives about 0.71. Standing still gives 0 instead of a division by zero.
    animator->SetFloat("Turn", speed > 0.0f ? local.x / speed : 0.0f, AnimationDamp, dt);
}

void BackdropWander::Walk() {
    World& world = GetWorld();
    const NavigationSystem& navigation = Navigation(world);
    std::optional<glm::vec3> to;
    // With no mesh, or no point found in the radius, the agent keeps the destination it had.
    if (navigation.HasMesh())
        to = navigation.Mesh().RandomPointInRadius(home, wanderRadius, world.random);
    if (to) agent->SetDestination(*to);
}

} // namespace pombel
