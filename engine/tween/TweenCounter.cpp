/*
 * Turns a tween's progress into the whole number a counter shows, computing in double and rounding
 * once at the end.
 */
#include "engine/tween/TweenCounter.h"

#include <cmath>
#include <limits>

namespace pombel {

int RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double Lowest = std::numeric_limits<int>::lowest();
    constexpr double Highest = std::numeric_limits<int>::max();
    // Clamping comes before the cast, because converting an out-of-range double to int is
    // undefined.
    if (value <= Lowest) return std::numeric_limits<int>::lowest();
    if (value >= Highest) return std::numeric_limits<int>::max();
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = fraction < 0.5 ? below : below + 1.0;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (fraction == 0.5 && std::fmod(below, 2.0) == 0.0) rounded = below;
    return static_cast<int>(rounded);
}

int CountValueAt(int from, int to, float progress) {
    if (progress == 1.0f) return to;
    const double span = static_cast<double>(to) - static_cast<double>(from);
    return RoundHalfToEven(static_cast<double>(from) + span * static_cast<double>(progress));
}

} // namespace pombel
