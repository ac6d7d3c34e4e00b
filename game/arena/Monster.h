#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Animator;
class Collider;
class NavAgent;
class Rigidbody;

// What every monster kind is and does; a kind (Slime, Ghost, Egglet) adds
// only its name and its own states (MonsterKind). A monster sits idle until
// the round runs, then wanders round the point where it was enabled, within
// a radius drawn anew for each life. A weapon's touch kills it: 5 to 8
// points for the weapon's owner (for the player's own weapon also a combo
// kill and a hit sound first), a puff where it stood, and back to the
// spawner's pool.
class Monster : public Component {
public:
    // Scene data: the kind's template.
    float wanderMinDistance = 2.0f; // world units
    float wanderMaxDistance = 5.0f;
    std::string deathParticleSystemGameobject; // template id of the death effect
    // The centre of its wandering, taken each time it is enabled.
    glm::vec3 spawnPosition{0.0f};
    // Found at creation.
    Ref<NavAgent> agent;
    Ref<Animator> anim;
    Ref<Rigidbody> rb;

    static constexpr float ArrivedDistance = 0.1f;
    static constexpr float AnimationDamp = 0.1f; // seconds
    static constexpr int MinPoints = 5;          // inclusive
    static constexpr int MaxPoints = 8;          // inclusive
    static constexpr float DeathEffectSeconds = 2.0f;

    // The wander radius of this life, drawn when the monster is enabled.
    float WanderMaxDistance() const { return wanderRadius; }
    void SetWanderMaxDistance(float value) { wanderRadius = value; }
    // The agent's remaining path is below 0.1.
    bool ReachedDestination() const;
    const glm::vec3& SpawnPosition() const { return spawnPosition; }
    Animator* Anim() const;
    NavAgent* Agent() const;

    void SetTargetPosition(const glm::vec3& position);
    // A uniform point of the disc of this life's radius round the spawn
    // point, at the spawn height (the agent brings it onto the mesh).
    glm::vec3 RandomPositionFromSpawnPoint();
    // "Forward" follows the agent's speed and "Turn" its sideways share,
    // both damped.
    void FeedLocomotion();
    // Monsters wander and die only while a round runs.
    bool RoundRunning() const;

    // Kills it at once: the death effect, and back to the pool.
    void Die();
    // Stands still from now on and takes no more hits.
    void GameEnd();
    // Runs the current state's Update with this monster.
    virtual void UpdateState() = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() final;
    void OnTriggerEnter(Collider& other) override;

private:
    float wanderRadius = 0.0f;
    bool halted = false;
};

} // namespace pombel
