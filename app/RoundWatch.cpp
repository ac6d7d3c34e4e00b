#include "app/RoundWatch.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/fighters/Character.h"
#include "game/fighters/ScoreManager.h"
#include "game/fighters/ThirdPersonCharacter.h"
#include "game/game_state/ComboCounter.h"
#include "game/round_ui/InGameUIManager.h"

namespace pombel {

namespace {

bool IsPlayers(const Character& fighter) {
    return fighter.GetComponent<ThirdPersonCharacter>() != nullptr;
}

// The ranking's order; without a ranking, best first with ties in the
// order the fighters were made (the ranking's own rule).
std::vector<Character*> RankedFighters(World& world) {
    std::vector<Character*> fighters;
    if (const ScoreManager* ranking = ScoreManager::Instance(world)) {
        for (const Ref<Character>& fighter : ranking->characters) {
            if (fighter) fighters.push_back(fighter.Get());
        }
        return fighters;
    }
    fighters = world.FindObjectsOfType<Character>();
    std::stable_sort(fighters.begin(), fighters.end(), [](const Character* a, const Character* b) {
        return a->Score() > b->Score();
    });
    return fighters;
}

} // namespace

bool RoundWatch::AfterFrame(World& world) {
    InGameUIManager* current = InGameUIManager::Instance(world);
    if (current && overlay != current) Restart(current);
    WatchCombo(world);
    WatchPlayer(world);
    if (ended || !current || !current->RoundEnded()) return false;
    ended = true;
    return true;
}

void RoundWatch::Restart(InGameUIManager* current) {
    const int seen = roundsSeen;
    *this = RoundWatch();
    overlay = current;
    roundsSeen = seen + 1;
}

void RoundWatch::WatchCombo(World& world) {
    ComboCounter* counter = ComboCounter::Instance(world);
    if (combo != counter) {
        combo = counter;
        lastCombo = 0;
    }
    if (!counter) return;
    const int count = counter->comboCount;
    // Slays refill the window before it is checked in the same frame, so a
    // count below the last one is a combo that ended and maybe a new one.
    kills += count >= lastCombo ? count - lastCombo : count;
    bestCombo = std::max(bestCombo, count);
    lastCombo = count;
}

void RoundWatch::WatchPlayer(World& world) {
    if (!player) {
        if (const auto* mover = world.FindObjectOfType<ThirdPersonCharacter>())
            player = mover->GetComponent<Character>();
        wasStunned = false;
    }
    if (!player) return;
    const bool stunned = player->IsStunned();
    if (stunned && !wasStunned) ++stunsTaken;
    wasStunned = stunned;
}

RoundResults RoundWatch::Results(World& world) const {
    RoundResults results;
    for (const Character* fighter : RankedFighters(world))
        results.fighters.push_back(
            {fighter->CharacterName(), fighter->Score(), IsPlayers(*fighter)});
    results.kills = kills;
    results.bestCombo = bestCombo;
    results.stunsTaken = stunsTaken;
    return results;
}

} // namespace pombel
