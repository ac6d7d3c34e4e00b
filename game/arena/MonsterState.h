#pragma once

#include <glm/vec3.hpp>

#include "game/arena/IState.h"

namespace pombel {

template <typename Kind> class MonsterIdle;
template <typename Kind> class MonsterWander;

// The base of a monster kind's states (SlimeState is MonsterState<Slime>).
// States hold nothing of a monster: the one instance of each serves every
// monster of the kind, which is passed into every call.
template <typename Kind> class MonsterState : public IState<Kind> {
public:
    void Enter(Kind& /*monster*/) override {}
    void Update(Kind& /*monster*/) override {}
    void Exit(Kind& /*monster*/) override {}

    // Waiting for the round to start.
    static MonsterIdle<Kind>& Idle();
    // Roaming round the spawn point.
    static MonsterWander<Kind>& Wander();
};

template <typename Kind> class MonsterIdle final : public MonsterState<Kind> {
public:
    void Enter(Kind& /*monster*/) override {}
    void Update(Kind& monster) override {
        if (monster.RoundRunning()) monster.ChangeState(MonsterState<Kind>::Wander());
    }
    void Exit(Kind& /*monster*/) override {}
};

template <typename Kind> class MonsterWander final : public MonsterState<Kind> {
public:
    void Enter(Kind& monster) override {
        monster.SetTargetPosition(GetRandomPositionFromSpawnPoint(monster));
    }
    void Update(Kind& monster) override {
        if (monster.ReachedDestination())
            monster.SetTargetPosition(GetRandomPositionFromSpawnPoint(monster));
        monster.FeedLocomotion();
    }
    void Exit(Kind& /*monster*/) override {}

    glm::vec3 GetRandomPositionFromSpawnPoint(Kind& monster) {
        return monster.RandomPositionFromSpawnPoint();
    }
};

template <typename Kind> MonsterIdle<Kind>& MonsterState<Kind>::Idle() {
    static MonsterIdle<Kind> idle;
    return idle;
}

template <typename Kind> MonsterWander<Kind>& MonsterState<Kind>::Wander() {
    static MonsterWander<Kind> wander;
    return wander;
}

} // namespace pombel
