#pragma once

#include <vector>

namespace pombel {

class RectTransform;
class UiBehaviour;

// Runs the size fitters and layout groups of a subtree now, children before
// parents, so a rectangle that fits its text is right before this frame's
// layout (a fighter's name plate right after SetName).
class LayoutRebuilder {
public:
    static void ForceRebuild(RectTransform& rect);
    // Runs the given fitters and layout groups deepest first.
    static void Run(std::vector<UiBehaviour*> controllers);
};

} // namespace pombel
