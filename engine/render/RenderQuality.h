#pragma once

namespace pombel {

class Settings;

// How blob shadows are drawn: not at all, as disc meshes whose edge fades in
// the vertex colors (cheap per pixel), or as quads whose falloff is worked
// out for every pixel.
enum class ShadowQuality { Off, Low, High };

inline constexpr const char* MsaaSamplesSetting = "render_msaa_samples";
inline constexpr const char* ShadowQualitySetting = "render_shadow_quality";

// The picture's cost knobs, from the settings "render_msaa_samples" (1 is
// off; 2, 4 or 8) and "render_shadow_quality" ("off", "low", "high"). A value
// out of range logs a warning naming the key and keeps the default.
struct RenderQuality {
    int msaaSamples = 1;
    ShadowQuality shadows = ShadowQuality::Low;

    static RenderQuality FromSettings(const Settings& settings);
};

} // namespace pombel
