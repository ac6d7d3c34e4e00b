/*
 * Builds a round's results as text: a heading, a row for each fighter, then the player's figures
 * and a blank line. Nothing is sorted here: places are numbered in the order given, so the
 * fighters must come best first.
 */
#include "app/ResultsTable.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

namespace pombel {

namespace {
constexpr const char* PlayerMark = "  (player)";
constexpr size_t NameHeadingWidth = 4; // "name"
} // namespace

std::string ResultsTable::Format(const RoundResults& results) {
    std::string text = results.rounds > 0
                           ? fmt::format("round {} of {}", results.round, results.rounds)
                           : fmt::format("round {}", results.round);
    text += fmt::format(", seed {}, ended in frame {}\n", results.seed, results.frame);

    // The heading and the rows share one width: names of 2 and 7 characters give max(4, 7) = 7.
    size_t nameWidth = NameHeadingWidth;
    for (const FighterResult& fighter : results.fighters)
        nameWidth = std::max(nameWidth, fighter.name.size());
    text += fmt::format("place  {:<{}}  score\n", "name", nameWidth);
    int place = 0;
    for (const FighterResult& fighter : results.fighters) {
        text += fmt::format("{:>5}  {:<{}}  {:>5}{}\n", ++place, fighter.name, nameWidth,
                            fighter.score, fighter.player ? PlayerMark : "");
    }
    text += fmt::format("player: kills {}, best combo {}, stuns taken {}\n\n", results.kills,
                        results.bestCombo, results.stunsTaken);
    return text;
}

} // namespace pombel
