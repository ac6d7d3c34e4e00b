#pragma once

#include "engine/core/Component.h"

namespace pombel {

// Shows the saved "PlayerName" on its object's text once the store is
// seeded (a first launch names the player as the scene wakes).
class PlayerNameLabel : public Component {
public:
    void Awake() override;
};

} // namespace pombel
