/*
 * Reads the house ads' load delay and failure switch over the struct's own defaults, which also
 * serve as fallbacks.
 */
#include "game/services/HouseAdSettings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace pombel {

HouseAdSettings HouseAdSettings::Read(const Settings& settings) {
    HouseAdSettings read;
    const float seconds = settings.GetFloat(LoadSecondsKey, read.loadSeconds);
    // NaN and infinity are refused too; 0 and 60 pass, while 60.5 keeps the default of 1.
    if (std::isfinite(seconds) && seconds >= 0.0f && seconds <= MaxLoadSeconds) {
        read.loadSeconds = seconds;
    } else {
        Log::Warning("Setting {} must be from 0 to {} seconds; {} is used.", LoadSecondsKey,
                     MaxLoadSeconds, read.loadSeconds);
    }
    read.failLoads = settings.GetBool(FailLoadsKey, read.failLoads);
    return read;
}

} // namespace pombel
