#pragma once

namespace pombel {

// Space kept free inside a rectangle's edges, in canvas units.
struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

} // namespace pombel
