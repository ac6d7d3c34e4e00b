#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Character;
class Collider;

// What a fighter has collected this round: coins (also the player's Gutos
// at the end) and bonus experience. Performs the drop when it is stunned.
class Inventory : public Component {
public:
    Ref<Character> owner; // the Character on the same object, found at creation

    // At most this many coins are lost per stun.
    static constexpr int MaxDrop = 20;

    int CollectedCount() const { return collectedCount; }
    int CollectedBonusExperience() const { return collectedBonusExperience; }

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // Coins and score rise (or fall) together.
    void AddScore(int count);
    // Loses min(collected, 20) and returns it; the victim shows "-n" even for 0.
    int DropCoins();
    // A stun's drop goes at once to whoever holds the blade that struck:
    // the Inventory above it (nobody's blade: the coins are simply lost).
    void DropCoinsTo(const SceneObject& blade);
    // The results take the collected count as the round's Gutos, then reset it.
    void ResetScore();

private:
    int collectedCount = 0;
    int collectedBonusExperience = 0;
};

} // namespace pombel
