#pragma once

#include <string>

#include "engine/core/Component.h"

namespace pombel {

struct ComboState;
class World;

// The two statistics achievements read: the best combo ever ("MaxCombo")
// and the rounds won per arena ("Wins" + the arena).
class StatTracker : public Component {
public:
    // The round's statistics, or null.
    static StatTracker* Instance(World& world);

    int maxCombo = 0; // the best combo known

    void Awake() override;
    void Start() override;

    // A new best is written at once; equal or smaller counts change nothing.
    void ComboUpdate(const ComboState& state);
    // The player won this round: its arena's win counter goes up by one.
    void PlacedFirst();

    // The win counter of the round's arena. The key takes the arena's play
    // scene name (saved "SelectedPlayLevel", from which the round was
    // loaded), so "WinsForest", "WinsDesert" and "WinsDungeon" are exactly
    // the counters the results add up. The arena chooser's backdrop name
    // ("Forest (Menu)") would never match them.
    static std::string WinsKey(World& world);
};

} // namespace pombel
