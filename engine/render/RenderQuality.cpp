/*
 * Reads the sample count and shadow mode from the settings. Each is checked separately, so a bad
 * value in one leaves the other as configured.
 */
#include "engine/render/RenderQuality.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace pombel {

namespace {
constexpr int MaxMsaaSamples = 8;

bool IsSampleCount(int samples) {
    return samples == 1 || samples == 2 || samples == 4 || samples == MaxMsaaSamples;
}
} // namespace

RenderQuality RenderQuality::FromSettings(const Settings& settings) {
    RenderQuality quality;
    // The struct's own default is the fallback, which passes the check below.
    const int samples = settings.GetInt(MsaaSamplesSetting, quality.msaaSamples);
    if (IsSampleCount(samples))
        quality.msaaSamples = samples;
    else
        Log::Warning("Render: '{}' must be 1, 2, 4 or 8; using {}", MsaaSamplesSetting,
                     quality.msaaSamples);

    // The match is exact and case-sensitive: "High" logs the warning and leaves the default, low.
    const std::string shadows = settings.GetString(ShadowQualitySetting, "low");
    if (shadows == "off")
        quality.shadows = ShadowQuality::Off;
    else if (shadows == "low")
        quality.shadows = ShadowQuality::Low;
    else if (shadows == "high")
        quality.shadows = ShadowQuality::High;
    else
        Log::Warning("Render: '{}' must be \"off\", \"low\" or \"high\"; using \"low\"",
                     ShadowQualitySetting);
    return quality;
}

} // namespace pombel
