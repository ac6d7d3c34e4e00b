#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pombel {

// One fighter's line of a round's results.
struct FighterResult {
    std::string name;
    int score = 0;
    bool player = false;
};

// What a headless run reports when a round ends.
struct RoundResults {
    int round = 1;  // from 1
    int rounds = 0; // of how many; 0 when the run does not decide it
    uint64_t seed = 0;
    int frame = 0;                       // the frame the round ended in
    std::vector<FighterResult> fighters; // by place, best first
    int kills = 0;                       // monsters the player's own weapon slew (its combo slays)
    int bestCombo = 0;                   // the round's highest combo count
    int stunsTaken = 0;                  // times the player's fighter was stunned
};

// The results as the text a headless run prints: the same results always
// give the same bytes.
class ResultsTable {
public:
    static std::string Format(const RoundResults& results);
};

} // namespace pombel
