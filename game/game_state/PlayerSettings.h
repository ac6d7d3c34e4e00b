#pragma once

#include "engine/core/Component.h"
#include "game/common/ExecutionOrders.h"

namespace pombel {

class World;

// The player's settings: music and effects volumes, analytics sharing and
// reduced motion, kept in the store under keys of their own and applied to
// the mixer and the analytics services. The component sits with the
// game-state objects of every first scene and applies the saved choices
// when it wakes: after the store is seeded, before any event is logged.
// Every setting reads as the game's default while its key is absent.
class PlayerSettings : public Component {
public:
    int ExecutionOrder() const override { return ExecutionOrders::PlayerSettings; }
    void Awake() override;

    // Volumes are percentages of the mixer groups "Music" and "Sfx". With no
    // saved value a group keeps the volume its mixer file gives it, and that
    // is what these read.
    static int MusicVolume(World& world);
    static int EffectsVolume(World& world);
    // Clamped to 0..100, saved and applied at once.
    static void SetMusicVolume(World& world, int percent);
    static void SetEffectsVolume(World& world, int percent);

    // On by default. Off, the app-event and attribution services queue
    // nothing and the uploader sends nothing.
    static bool AnalyticsSharing(World& world);
    static void SetAnalyticsSharing(World& world, bool on);

    // Off by default, so the default look is the game's own.
    static bool ReducedMotion(World& world);
    static void SetReducedMotion(World& world, bool on);
    // What a shake, spin or pulse of size `full` (around `rest`) becomes:
    // itself, or a small share of it with reduced motion on.
    static float Toned(World& world, float full, float rest = 0.0f);

    // Applies every saved choice to the mixer and the analytics.
    static void Apply(World& world);

    static constexpr const char* MusicGroup = "Music";
    static constexpr const char* EffectsGroup = "Sfx";
    static constexpr int MaxVolume = 100;
    static constexpr float ReducedMotionShare = 0.25f;
};

} // namespace pombel
