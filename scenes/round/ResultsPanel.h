#pragma once

namespace pombel {

class InGameUIManager;
class RectTransform;

// The round's results screen in the overlay's canvas: the banner with its
// ribbons, the panel (level badge and bar, the next battle pass reward, the
// round's Gutos, experience and crown, the double-Gutos offer, the continue
// button) and the reward pop-up card. Fills the overlay's results handles and
// wires the buttons to it. Everything is laid out hidden; the overlay
// prepares and shows it.
void BuildResultsPanel(RectTransform& canvas, InGameUIManager& overlay);

} // namespace pombel
