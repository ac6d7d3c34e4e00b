/*
 * Chooses the headless player's pointer events for the next frame from the state of the world.
 * Drive alternates between two states, finger down and finger up, with framesLeft counting down
 * whichever one is current. Press and Lift switch the state and draw the length of the next one.
 * It must be called once per frame, since its timers count calls and not seconds.
 */
#include "app/Autopilot.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/NullWindow.h"
#include "game/common/GameTags.h"
#include "game/game_state/GameManager.h"

namespace pombel {

namespace {

// Nearer than this the direction means nothing: keep the last aim.
constexpr float MinAimDistance = 0.01f;
// Mixed into the run's seed: the autopilot's draws are not the world's.
constexpr uint64_t AutopilotStream = 0x6175746f70696c6fULL;

glm::vec2 Ground(const glm::vec3& position) {
    return {position.x, position.z};
}

} // namespace

Autopilot::Autopilot(uint64_t seed, AutopilotDef def) : def(def), random(seed ^ AutopilotStream) {}

std::optional<glm::vec2> Autopilot::NearestMonster(World& world, glm::vec2 from) {
    const int slime = Physics(world).Layers().NameToLayer(Layers::Slime);
    if (slime < 0) return std::nullopt;
    std::optional<glm::vec2> nearest;
    float best = 0.0f;
    for (const NavAgent* agent : world.FindObjectsOfType<NavAgent>()) {
        if (agent->Object().Layer() != slime) continue;
        const glm::vec2 at = Ground(agent->GetTransform().Position());
        // The first match is taken whatever its distance, so the starting value of best is never
        // compared.
        const float distance = glm::distance(at, from);
        // Ties go to the first made: the order never depends on the run.
        if (!nearest || distance < best) {
            nearest = at;
            best = distance;
        }
    }
    return nearest;
}

void Autopilot::Drive(World& world, NullWindow& window) {
    // With no round under way the finger must not stay down; the holding test keeps the release
    // from being queued again each frame.
    if (!GameManager::GameStarted(world)) {
        if (holding) Lift(window);
        return;
    }
    const auto* control = world.FindObjectOfType<ThirdPersonUserControl>();
    const glm::vec2 self = control ? Ground(control->GetTransform().Position()) : glm::vec2(0.0f);
    const std::optional<glm::vec2> target =
        control ? NearestMonster(world, self) : std::optional<glm::vec2>();
    if (!target) {
        if (holding) Lift(window);
        return;
    }
    const glm::vec2 toTarget = *target - self;
    const bool aimable = glm::length(toTarget) >= MinAimDistance;
    const glm::vec2 centre = glm::vec2(window.FramebufferSize()) * 0.5f;
    // Only the direction counts, not the distance: a monster 3 right and 4 ahead gives (0.6, 0.8),
    // so with a 100-pixel drag on a 1000 x 800 screen the aim is (560, 480). Normalizing a
    // near-zero vector would give no usable direction, hence the fallback.
    const glm::vec2 aim = aimable ? centre + glm::normalize(toTarget) * def.dragPixels : pointer;

    if (!holding) {
        // framesLeft starts at 0, so the first press comes as soon as there is something to aim
        // at. While nothing is aimable the count runs on below zero and the press waits.
        if (--framesLeft <= 0 && aimable) Press(window, aim);
        return;
    }
    if (--framesLeft <= 0) {
        Lift(window);
        return;
    }
    if (--framesToAim <= 0) {
        framesToAim = def.aimEveryFrames;
        if (aim != pointer) {
            pointer = aim;
            window.MovePointer(Input::MousePointerId, pointer);
        }
    }
}

void Autopilot::Press(NullWindow& window, glm::vec2 aim) {
    const glm::vec2 centre = glm::vec2(window.FramebufferSize()) * 0.5f;
    // The press lands on the centre and the move follows at once, because the drag is the offset
    // between the two.
    window.PressPointer(Input::MousePointerId, centre);
    pointer = aim;
    window.MovePointer(Input::MousePointerId, pointer);
    holding = true;
    // The + 1 makes the maximum itself a possible draw.
    framesLeft = random.Range(def.minHoldFrames, def.maxHoldFrames + 1);
    framesToAim = def.aimEveryFrames;
}

void Autopilot::Lift(NullWindow& window) {
    window.ReleasePointer(Input::MousePointerId, pointer);
    holding = false;
    framesLeft = random.Range(def.minLiftFrames, def.maxLiftFrames + 1);
}

} // namespace pombel
