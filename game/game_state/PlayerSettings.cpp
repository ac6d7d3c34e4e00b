/*
 * Reads, saves and applies the player's choices, with the store as the only record: nothing is
 * cached here, so each getter reads the store afresh. Volumes are whole percentages in the store
 * and fractions in the mixer, and the helpers below convert between the two. The volume and
 * sharing setters write first and then apply by reading the store back, the same path Awake takes
 * through Apply.
 */
#include "game/game_state/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "game/common/SavedKeys.h"

namespace pombel {

namespace {

constexpr float PercentPerVolume = 100.0f;

// A saved volume outside 0..100 (an outside edit) is reported and clamped.
int SavedVolume(World& world, const char* key, const char* group) {
    KeyValueStore& store = Store(world);
    if (!store.HasKey(key)) {
        // Rounded, not cut: an authored 0.756 reads as 76 percent, where a plain cast would give
        // 75.
        const float authored = Audio(world).Mixer().GroupVolume(group);
        return static_cast<int>(std::lround(authored * PercentPerVolume));
    }
    const int saved = store.GetInt(key);
    const int clamped = std::clamp(saved, 0, PlayerSettings::MaxVolume);
    if (clamped != saved)
        Log::Error("Saved setting {} is {} but must be from 0 to {}; {} is used.", key, saved,
                   PlayerSettings::MaxVolume, clamped);
    // The store keeps the value it had, so the error is logged at every read until the setting is
    // saved again.
    return clamped;
}

void ApplyVolume(World& world, const char* key, const char* group) {
    // Without this, an untouched group would be rewritten through its rounded percentage, 0.756
    // becoming 0.76.
    if (!Store(world).HasKey(key)) return;
    const int percent = SavedVolume(world, key, group);
    Audio(world).Mixer().SetGroupVolume(group, static_cast<float>(percent) / PercentPerVolume);
}

void SaveVolume(World& world, const char* key, const char* group, int percent) {
    // Must come before ApplyVolume, which takes the volume from the store; 130 is saved as 100 and
    // sets the group to 1.0.
    Store(world).SetInt(key, std::clamp(percent, 0, PlayerSettings::MaxVolume));
    ApplyVolume(world, key, group);
}

bool SavedFlag(World& world, const char* key, bool fallback) {
    return Store(world).GetInt(key, fallback ? 1 : 0) != 0;
}

void ApplySharing(World& world) {
    if (AnalyticsSystem* analytics = world.GetSystem<AnalyticsSystem>())
        analytics->SetSharing(PlayerSettings::AnalyticsSharing(world));
}

} // namespace

void PlayerSettings::Awake() {
    Apply(GetWorld());
}

int PlayerSettings::MusicVolume(World& world) {
    return SavedVolume(world, SavedKeys::SettingsMusicVolume, MusicGroup);
}

int PlayerSettings::EffectsVolume(World& world) {
    return SavedVolume(world, SavedKeys::SettingsEffectsVolume, EffectsGroup);
}

void PlayerSettings::SetMusicVolume(World& world, int percent) {
    SaveVolume(world, SavedKeys::SettingsMusicVolume, MusicGroup, percent);
}

void PlayerSettings::SetEffectsVolume(World& world, int percent) {
    SaveVolume(world, SavedKeys::SettingsEffectsVolume, EffectsGroup, percent);
}

bool PlayerSettings::AnalyticsSharing(World& world) {
    return SavedFlag(world, SavedKeys::SettingsAnalyticsSharing, true);
}

void PlayerSettings::SetAnalyticsSharing(World& world, bool on) {
    Store(world).SetInt(SavedKeys::SettingsAnalyticsSharing, on ? 1 : 0);
    ApplySharing(world);
}

bool PlayerSettings::ReducedMotion(World& world) {
    return SavedFlag(world, SavedKeys::SettingsReducedMotion, false);
}

void PlayerSettings::SetReducedMotion(World& world, bool on) {
    // Nothing to apply: Toned reads the flag at each call, and a value it returned earlier does
    // not change.
    Store(world).SetInt(SavedKeys::SettingsReducedMotion, on ? 1 : 0);
}

float PlayerSettings::Toned(World& world, float full, float rest) {
    // Off, the value goes through untouched, to the last bit.
    if (!ReducedMotion(world)) return full;
    // Only the distance from rest shrinks: a pulse to 1.3 around 1 becomes 1 + 0.3 * 0.25 = 1.075.
    return rest + (full - rest) * ReducedMotionShare;
}

void PlayerSettings::Apply(World& world) {
    ApplyVolume(world, SavedKeys::SettingsMusicVolume, MusicGroup);
    ApplyVolume(world, SavedKeys::SettingsEffectsVolume, EffectsGroup);
    ApplySharing(world);
}

} // namespace pombel
