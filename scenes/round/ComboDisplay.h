#pragma once

namespace pombel {

class ComboCounter;
class RectTransform;
class Scene;

// The combo display in the overlay's combo holder (the count, "COMBO" and
// the window's bar, which slides out as the window runs down), the
// ComboCounter that runs it and the StatTracker that keeps the best combo.
ComboCounter& BuildComboDisplay(Scene& scene, RectTransform& holder);

} // namespace pombel
