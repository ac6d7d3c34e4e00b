#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pombel {

class Character;
class ScorePanel;
class World;

// The round's ranking: every fighter present when it is created, best
// first after the first score change, ties kept in their previous order.
// The player's place decides the outcome and the experience for placement.
class ScoreManager : public Component {
public:
    // The round's ranking keeper, or null.
    static ScoreManager* Instance(World& world);

    std::vector<Ref<Character>> characters;
    std::vector<Ref<ScorePanel>> endScorePanels; // scene data
    // By 0-based place; a round has at most six fighters.
    static constexpr std::array<int, 6> experienceForPlacement{100, 75, 50, 40, 25, 10};

    void Awake() override;

    // Re-ranks (stable: a fighter passes another only with strictly more
    // points) and lays the board out.
    void UpdateScores();
    // The player's fighter's 0-based index in the ranking; -1, with an
    // error, when the round has no player's fighter.
    int GetPlayerPlacementIndex() const;
    // 0, with an error, when the place has no entry.
    int GetPlayerPlacementExperience() const;
    // Fills the end-of-round rows with the first fighters of the ranking.
    void GameEnd();
};

} // namespace pombel
