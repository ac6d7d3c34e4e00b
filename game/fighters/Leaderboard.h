#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Character;
class World;

// Lays the scoreboard's rows out for a ranking: first place at the top,
// one row every 70 units below.
class Leaderboard : public Component {
public:
    // The round's board, or null.
    static Leaderboard* Instance(World& world);

    static constexpr float TopRowY = 105.0f;
    static constexpr float RowStep = 70.0f;
    static constexpr float MinRowWidth = 150.0f;
    static constexpr float MaxRowWidth = 300.0f;
    static constexpr float RowHeight = 70.0f;

    void Awake() override;
    // Nothing happens while every score is 0: rows keep their scene places
    // and show no place.
    void UpdateLeaderboard(const std::vector<Ref<Character>>& characters);

    // Where the row of 0-based place `index` goes.
    static glm::vec2 RowPosition(int index);
};

} // namespace pombel
