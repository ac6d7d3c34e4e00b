#pragma once

namespace pombel {

class Settings;

// The house-ad network's knobs, from the settings, so that a slow network
// and one that never fills can both be seen and tested.
struct HouseAdSettings {
    static constexpr const char* LoadSecondsKey = "ads_load_seconds";
    static constexpr const char* FailLoadsKey = "ads_fail_loads";
    static constexpr float MaxLoadSeconds = 60.0f;

    float loadSeconds = 1.0f; // real seconds from a load to its result
    bool failLoads = false;   // every load ends as a failure (no fill)

    // A value out of range is a warning naming the key; its default stays.
    static HouseAdSettings Read(const Settings& settings);
};

} // namespace pombel
