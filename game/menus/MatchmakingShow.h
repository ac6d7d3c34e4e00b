#pragma once

#include <functional>
#include <string>

namespace pombel {

struct LoadingWidgets;
class World;

// The loading screen's show while "players are found": the rings turn,
// "Looking for players..." waits 2 to 4 s of real time, then "Looking for
// more players..." and a count from a random start (2 to 5) up to 6 over
// 4 s with a random easing, after which the round starts. No search takes
// place. Every step that must be cancellable carries the tween id
// "DelayedLoading".
class MatchmakingShow {
public:
    static constexpr const char* TweenId = "DelayedLoading";
    static constexpr const char* SearchingText = "Looking for players...";
    static constexpr const char* CountingText = "Looking for more players...";
    static constexpr int Players = 6;
    static constexpr int StartCountMin = 2;
    static constexpr int StartCountMax = 5;
    static constexpr float WaitMinSeconds = 2.0f;
    static constexpr float WaitMaxSeconds = 4.0f;
    static constexpr float CountSeconds = 4.0f;
    static constexpr float RingTurnSeconds = 1.0f; // one full turn each
    // The easings the count draws from: the first 22 named curves, from
    // linear to in-out-circ (none overshoots, so the count never leaves s..6).
    static constexpr int EaseChoices = 22;

    // Starts the show on the shown loading screen; `onDone` runs once the
    // count reached 6.
    static void Begin(World& world, const LoadingWidgets& loading, std::function<void()> onDone);
    // Ends every step of it: nothing more is shown and `onDone` never runs.
    static void Stop(World& world, const LoadingWidgets& loading);

    // "n/6".
    static std::string CountText(int count);
};

} // namespace pombel
