/*
 * Checks how the render quality is read from the settings. Each case writes its JSON to a
 * temporary file, loads it, and compares the resulting sample count, shadow quality and number of
 * warnings. A refused value falls back to its default, 1 sample or low shadows, without touching
 * the other knob.
 */
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/settings/Settings.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

struct QualityCase {
    const char* name;
    const char* json;
    int samples;
    ShadowQuality shadows;
    // One for each refused value: a word for the samples and a number for the shadows in the same
    // file make 2.
    size_t warnings;
};

const QualityCase QualityCases[] = {
    {"Defaults", "{}", 1, ShadowQuality::Low, 0},
    {"FourSamplesSoftShadows", R"({"render_msaa_samples": 4, "render_shadow_quality": "high"})", 4,
     ShadowQuality::High, 0},
    {"TwoSamplesNoShadows", R"({"render_msaa_samples": 2, "render_shadow_quality": "off"})", 2,
     ShadowQuality::Off, 0},
    {"ThreeSamplesIsRefused", R"({"render_msaa_samples": 3})", 1, ShadowQuality::Low, 1},
    {"UnknownShadowWordIsRefused", R"({"render_shadow_quality": "ultra"})", 1, ShadowQuality::Low,
     1},
    {"WrongTypesAreRefused", R"({"render_msaa_samples": "four", "render_shadow_quality": 2})", 1,
     ShadowQuality::Low, 2},
};

void PrintTo(const QualityCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderQualitySettings : public ::testing::TestWithParam<QualityCase> {};

INSTANTIATE_TEST_SUITE_P(Settings, RenderQualitySettings, ::testing::ValuesIn(QualityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RenderQualitySettings, ReadsTheKnobsAndKeepsDefaultsForBadValues) {
    test::TempFolder folder;
    Settings settings;
    // Has to exist before the file is loaded, so that the count takes in warnings from loading as
    // well as from reading the knobs. A default left out of the file must log nothing.
    LogCapture log;
    settings.Load(folder.Write("settings.json", GetParam().json), {});
    const RenderQuality quality = RenderQuality::FromSettings(settings);
    EXPECT_EQ(quality.msaaSamples, GetParam().samples);
    EXPECT_EQ(quality.shadows, GetParam().shadows);
    EXPECT_EQ(log.Count(LogLevel::Warning), GetParam().warnings);
}

} // namespace
} // namespace pombel
