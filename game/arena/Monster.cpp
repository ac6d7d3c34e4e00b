/*
 * Holds the behaviour the monster kinds share. Enabling fixes the centre and radius of the
 * wandering; each Update then runs the kind's state, which calls back here for targets, arrival
 * and animation. A weapon's touch during the round goes through OnTriggerEnter, which rewards the
 * owner, to Die, which leaves the effect and gives up the object. GameEnd sets the flag that
 * RoundRunning tests, and so closes that path.
 */
#include "game/arena/Monster.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/PrefabRegistry.h"
#include "game/arena/Spawner.h"
#include "game/arena/Targetable.h"
#include "game/common/GameTags.h"
#include "game/common/SoundCues.h"
#include "game/fighters/Inventory.h"
#include "game/fighters/Player.h"
#include "game/game_state/ComboCounter.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"

namespace pombel {

namespace {
constexpr const char* ForwardParameter = "Forward";
constexpr const char* TurnParameter = "Turn";
} // namespace

void Monster::Awake() {
    agent = GetComponent<NavAgent>();
    anim = GetComponent<Animator>();
    rb = GetComponent<Rigidbody>();
}

// Reads the position of this moment, so the object must be in place before it is enabled.
void Monster::OnEnable() {
    spawnPosition = GetTransform().Position();
    wanderRadius = GetWorld().random.Range(wanderMinDistance, wanderMaxDistance);
}

void Monster::Update() {
    // Pushes never move a monster; only its agent does.
    if (rb) rb->velocity = glm::vec3(0.0f);
    UpdateState();
}

Animator* Monster::Anim() const {
    return anim.Get();
}

NavAgent* Monster::Agent() const {
    return agent.Get();
}

// Without an agent it counts as arrived, so a caller never waits for a walk that cannot happen.
bool Monster::ReachedDestination() const {
    return !agent || agent->RemainingDistance() < ArrivedDistance;
}

bool Monster::RoundRunning() const {
    return !halted && GameManager::GameStarted(GetWorld());
}

void Monster::SetTargetPosition(const glm::vec3& position) {
    if (agent) agent->SetDestination(position);
}

glm::vec3 Monster::RandomPositionFromSpawnPoint() {
    const glm::vec2 c = GetWorld().random.InsideUnitCircle();
    // The circle's y becomes world z: centre (10, 0, 4), radius 3 and draw (0.6, -0.8) give (11.8,
    // 0, 1.6).
    return {spawnPosition.x + c.x * wanderRadius, spawnPosition.y,
            spawnPosition.z + c.y * wanderRadius};
}

void Monster::FeedLocomotion() {
    if (!agent || !anim) return;
    const float dt = GetTime().deltaTime;
    const glm::vec3 velocity = agent->Velocity();
    const glm::vec3 local = GetTransform().InverseTransformDirection(velocity);
    const float localLength = glm::length(local);
    anim->SetFloat(ForwardParameter, glm::length(velocity), AnimationDamp, dt);
    // A local velocity of (3, 0, 4) has length 5 and gives Turn 0.6. Standing still gives 0
    // instead of a division by zero.
    anim->SetFloat(TurnParameter, localLength > 0.0f ? local.x / localLength : 0.0f, AnimationDamp,
                   dt);
}

void Monster::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag(Tags::Weapon)) return;
    // After the round nothing scores any more.
    if (!RoundRunning()) return;
    World& world = GetWorld();
    if (other.Object().GetComponentInParent<Player>()) {
        if (ComboCounter* combo = ComboCounter::Instance(world)) combo->EnemySlain();
        // Drawn before the sound manager is looked up, so the draw is made with or without one.
        const std::string cue = SoundCues::Draw(SoundCues::MonsterHit, world.random);
        if (SoundManager* sound = SoundManager::Instance(world)) sound->PlayOneshot(cue);
    }
    // The range leaves out its upper end, hence the + 1. A weapon with no Inventory above it
    // scores nothing but still kills.
    if (Inventory* owner = other.Object().GetComponentInParent<Inventory>())
        owner->AddScore(world.random.Range(MinPoints, MaxPoints + 1));
    Die();
}

void Monster::Die() {
    World& world = GetWorld();
    if (!deathParticleSystemGameobject.empty()) {
        const Ref<SceneObject> effect =
            Prefabs(world).Instantiate(world, deathParticleSystemGameobject,
                                       GetTransform().Position(), glm::quat(1.0f, 0, 0, 0));
        if (effect) world.Destroy(*effect, DeathEffectSeconds);
    }
    // Inactive at once, so a second weapon in the same step finds nothing.
    Spawner* spawner = Spawner::Instance(world);
    // Pooling needs both the spawner and a Targetable; a monster lacking either is just switched
    // off.
    Targetable* pooled = GetComponent<Targetable>();
    if (spawner && pooled) {
        spawner->ReturnPooledObject(*pooled);
    } else {
        Object().SetActive(false);
    }
}

void Monster::GameEnd() {
    // Never cleared again, not even by OnEnable. State updates go on, so FeedLocomotion still
    // runs.
    halted = true;
    if (agent) agent->SetStopped(true);
}

} // namespace pombel
