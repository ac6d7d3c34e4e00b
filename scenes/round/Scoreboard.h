#pragma once

namespace pombel {

class RectTransform;
class ScorePanel;

// The live scoreboard inside the overlay's holder: the ranking keeper, the
// layout and the parent of the rows. Returns the rows' parent.
RectTransform& BuildScoreboard(RectTransform& holder);

// One fighter's row, placed where row `index` of the layout goes (a board
// where nobody has scored keeps its rows there, in the order they were made).
ScorePanel& AddScoreRow(RectTransform& rows, int index);

} // namespace pombel
