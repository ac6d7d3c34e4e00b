#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/arena/PowerUp.h"

namespace pombel {

// The speed boost: 3 s of extra speed for the fighter that takes it (a new
// one restarts the 3 s), with a floating text where it was.
class SpeedBoostItem : public PowerUp {
public:
    // Scene data.
    float speed = 1.2f;              // shown only: the movers apply the fighter's fixed boost
    Ref<SceneObject> boostTransform; // the visual
    std::string textPrefab;

    float Speed() const { return speed; }

protected:
    SceneObject* Visual() const override { return boostTransform.Get(); }
    void Take(SceneObject& taker, bool byPlayer) override;
};

} // namespace pombel
