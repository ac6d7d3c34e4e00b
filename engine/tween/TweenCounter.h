#pragma once

namespace pombel {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), the way counted numbers on screen are rounded. Independent of
// the floating-point rounding mode. Values beyond the int range are clamped.
int RoundHalfToEven(double value);

// The number a count from `from` to `to` shows at eased progress `progress`;
// exactly `to` at 1.
int CountValueAt(int from, int to, float progress);

} // namespace pombel
