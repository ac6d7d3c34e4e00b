#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/arena/PowerUp.h"
#include "game/fighters/BonusExperienceSource.h"

namespace pombel {

// The star: bonus experience for the fighter that takes it, summed by the
// fighter's Inventory (only the player's total pays out). Its collider is
// tagged "Star".
class BonusExperienceItem : public PowerUp, public BonusExperienceSource {
public:
    // Scene data.
    int amount = 10;
    Ref<SceneObject> starTransform; // the visual
    std::string textPrefab;         // "+{amount} XP", rising where the star was

    // What the star gives the fighter reading it: its amount while it hands
    // itself to its taker, nothing otherwise. A fighter's body and its
    // trigger volume both hear a star, and the engine drops the pair the
    // moment the star is gone, so whether a fighter hears it at all depends
    // on the order of the pairs; the star is therefore credited once, by the
    // star, to the fighter that took it.
    int Amount() const override { return handingOver ? amount : 0; }

protected:
    SceneObject* Visual() const override { return starTransform.Get(); }
    void Take(SceneObject& taker, bool byPlayer) override;

private:
    bool handingOver = false;
};

} // namespace pombel
