#include "game/fighters/Leaderboard.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/World.h"
#include "game/fighters/Character.h"

namespace pombel {

Leaderboard* Leaderboard::Instance(World& world) {
    return InstanceOf<Leaderboard>(world);
}

void Leaderboard::Awake() {
    Instances(GetWorld()).Set(*this);
}

glm::vec2 Leaderboard::RowPosition(int index) {
    return {0.0f, TopRowY - RowStep * static_cast<float>(index)};
}

void Leaderboard::UpdateLeaderboard(const std::vector<Ref<Character>>& characters) {
    int max = 0;
    int min = 0;
    bool first = true;
    for (const Ref<Character>& c : characters) {
        if (!c) continue;
        max = first ? c->Score() : std::max(max, c->Score());
        min = first ? c->Score() : std::min(min, c->Score());
        first = false;
    }
    if (max == 0) return; // nobody has scored yet

    int index = 0;
    for (const Ref<Character>& c : characters) {
        if (!c) continue;
        // The width follows the score but is not applied (the fighter moves
        // its row only); kept so a look that wants it has it.
        const float share =
            max == min ? 0.0f
                       : static_cast<float>(c->Score() - min) / static_cast<float>(max - min);
        const glm::vec2 size{glm::mix(MinRowWidth, MaxRowWidth, share), RowHeight};
        c->UpdateScorePanelTransform(RowPosition(index), size);
        c->UpdatePlace(index + 1);
        ++index;
    }
}

} // namespace pombel
