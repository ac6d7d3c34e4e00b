#pragma once

#include "game/arena/Monster.h"
#include "game/arena/MonsterState.h"

namespace pombel {

// One kind of monster: the shared Monster driven by the kind's own states.
// `Kind` is the kind's component itself (class Slime : MonsterKind<Slime>),
// so its states take a Slime.
template <typename Kind> class MonsterKind : public Monster {
public:
    // Created idle; Idle's Enter is not run.
    MonsterState<Kind>* state = &MonsterState<Kind>::Idle();

    void ChangeState(MonsterState<Kind>& next) {
        state->Exit(Self());
        state = &next;
        state->Enter(Self());
    }
    void UpdateState() final { state->Update(Self()); }

private:
    Kind& Self() { return static_cast<Kind&>(*this); }
};

} // namespace pombel
