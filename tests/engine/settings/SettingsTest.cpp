/*
 * Tests settings merged from three layers: shipped defaults, then the user's file, then
 * environment variables, with the later layer winning. The fixture writes a small defaults file,
 * and each test adds a user file or variables before calling Load. Typed getters, SourceOf and
 * Entries then show which value won and where it came from. A capture of the log checks the
 * failure side: a broken user file is dropped whole, a value of the wrong type gives the caller's
 * fallback, and messages name the source without quoting the value.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "tests/support/MalformedJson.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

using test::ScopedEnv;
using test::TempFolder;

// Nested objects are flattened with dots, so the banner becomes "ads.banner" and the text holds
// seven keys. Tests below rely on that number, on the key names and on the value types, so a
// change here must be carried over to them.
const char* const Defaults = R"({
  "font_path": "/fonts/default.ttf",
  "store_link": "",
  "attribution_key": "",
  "nav_agent_radius": 0.5,
  "rounds": 3,
  "music": true,
  "ads": { "banner": "shipped-banner" }
})";

// Gives each test its own folder with a valid defaults file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaultsFile = dir.Write("resources/config/settings.json", Defaults);
        // Only the path is set here. The file does not exist until a test writes it, so a test
        // that doesn't write one runs without a user layer.
        userFile = dir.Path() / "config" / "settings.json";
    }

    TempFolder dir;
    std::filesystem::path defaultsFile;
    std::filesystem::path userFile;
};

// The key "rounds" is present in all three layers as 3, 5 and 7, and the environment's 7 wins. The
// nested banner goes the same way, "store_link" stops at the user's file, and "font_path" stays at
// its default.
TEST_F(SettingsTest, EnvironmentBeatsUserFileBeatsDefaults) {
    dir.Write("config/settings.json",
              R"({"store_link": "user-store", "rounds": 5, "ads": {"banner": "user-banner"}})");
    ScopedEnv rounds("POMBEL_ROUNDS", "7");
    ScopedEnv banner("POMBEL_ADS_BANNER", "env-banner");
    // Unset on purpose: this key must show its default, whatever the machine's own environment
    // contains.
    ScopedEnv unrelated("POMBEL_FONT_PATH", std::nullopt);

    Settings settings;
    settings.Load(defaultsFile, userFile);
    EXPECT_EQ(settings.GetString("font_path"), "/fonts/default.ttf");
    EXPECT_EQ(settings.GetString("store_link"), "user-store");
    EXPECT_EQ(settings.GetInt("rounds"), 7);
    EXPECT_EQ(settings.GetString("ads.banner"), "env-banner");
    EXPECT_FLOAT_EQ(settings.GetFloat("nav_agent_radius"), 0.5f);
    EXPECT_TRUE(settings.GetBool("music"));

    EXPECT_EQ(settings.SourceOf("font_path"), SettingSource::Default);
    EXPECT_EQ(settings.SourceOf("store_link"), SettingSource::UserFile);
    EXPECT_EQ(settings.SourceOf("rounds"), SettingSource::Environment);
    // A key that no layer defines has no source at all, which is distinct from Default.
    EXPECT_EQ(settings.SourceOf("missing"), std::nullopt);
}

TEST_F(SettingsTest, EntriesListEveryKeyWithItsOrigin) {
    dir.Write("config/settings.json", R"({"store_link": "user-store"})");
    ScopedEnv music("POMBEL_MUSIC", "off");
    Settings settings;
    settings.Load(defaultsFile, userFile);
    const std::vector<SettingEntry> entries = settings.Entries();
    std::vector<std::string> keys;
    for (const SettingEntry& e : entries)
        keys.push_back(e.key);
    // Entries come sorted by key, with nested keys in their dotted form, and each key appears once
    // even when several layers define it.
    EXPECT_EQ(keys, (std::vector<std::string>{"ads.banner", "attribution_key", "font_path", "music",
                                              "nav_agent_radius", "rounds", "store_link"}));
    auto find = [&](const std::string& key) {
        return *std::find_if(entries.begin(), entries.end(),
                             [&](const SettingEntry& e) { return e.key == key; });
    };
    EXPECT_EQ(find("font_path").origin, defaultsFile.string());
    EXPECT_EQ(find("store_link").origin, userFile.string());
    // Values from a file are shown as JSON, quotes included, whereas text from the environment is
    // shown as it was set.
    EXPECT_EQ(find("store_link").valueText, "\"user-store\"");
    EXPECT_EQ(find("music").source, SettingSource::Environment);
    EXPECT_EQ(find("music").origin, "POMBEL_MUSIC");
    EXPECT_EQ(find("music").valueText, "off");
}

// Environment values are plain text, so the getter called decides how to read them: the same layer
// supplies an integer, a fraction and a switch, and "No" counts as false despite its capital.
TEST_F(SettingsTest, EnvironmentTextIsParsedForEachType) {
    ScopedEnv rounds("POMBEL_ROUNDS", "-12");
    ScopedEnv radius("POMBEL_NAV_AGENT_RADIUS", "0.25");
    ScopedEnv music("POMBEL_MUSIC", "No");
    ScopedEnv store("POMBEL_STORE_LINK", ""); // set but empty still overrides
    Settings settings;
    // An empty user path means that there is no user layer.
    settings.Load(defaultsFile, {});
    EXPECT_EQ(settings.GetInt("rounds"), -12);
    EXPECT_FLOAT_EQ(settings.GetFloat("nav_agent_radius"), 0.25f);
    // The fallback is the opposite of the expected result, so the test passes only if the text was
    // really parsed.
    EXPECT_FALSE(settings.GetBool("music", true));
    EXPECT_EQ(settings.GetString("store_link", "fallback"), "");
    EXPECT_EQ(settings.SourceOf("store_link"), SettingSource::Environment);
}

TEST_F(SettingsTest, EnvironmentNameUpperCasesAndReplacesSeparators) {
    EXPECT_EQ(Settings::EnvironmentName("font_path"), "POMBEL_FONT_PATH");
    // Dots and dashes both turn into underscores, so keys that differ only in these separators
    // share one variable.
    EXPECT_EQ(Settings::EnvironmentName("ads.banner-id"), "POMBEL_ADS_BANNER_ID");
}

TEST_F(SettingsTest, MalformedUserFileIsReportedAndIgnored) {
    const char* const broken[] = {
        R"({"store_link": "secret-value" "rounds": 5})", // missing comma
        R"(["store_link"])",                             // not an object
        "",                                              // empty
    };
    // A broken file is dropped whole: the first text contains "rounds": 5, yet the value stays at
    // the shipped 3. One error per file names its path but none of its contents, since a settings
    // file may hold private values.
    for (const char* text : broken) {
        dir.Write("config/settings.json", text);
        LogCapture log;
        Settings settings;
        settings.Load(defaultsFile, userFile);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, userFile.string())) << text;
        EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "secret-value"))
            << "the error must not quote the file";
        EXPECT_EQ(settings.GetString("store_link", "x"), "");
        EXPECT_EQ(settings.GetInt("rounds"), 3);
        EXPECT_EQ(settings.SourceOf("rounds"), SettingSource::Default);
    }
}

// Combines the fixture with a parameter, so SetUp writes a new defaults file for each malformed
// text.
class MalformedUserSettings : public SettingsTest,
                              public ::testing::WithParamInterface<test::MalformedJson> {};

TEST_P(MalformedUserSettings, FileIsNamedOnceAndIgnoredAndTheDefaultsStay) {
    dir.Write("config/settings.json", GetParam().text);
    LogCapture log;
    Settings settings;
    settings.Load(defaultsFile, userFile);
    // Must stop the test here on failure, because the first entry is read below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // Counts entries of every level, so the error must not come with extra warnings.
    EXPECT_EQ(log.Entries().size(), 1u);
    const std::string& error = log.Entries().at(0).text;
    EXPECT_NE(error.find(userFile.string()), std::string::npos) << error;
    EXPECT_EQ(error.find("secret"), std::string::npos) << "the error must not quote the file";
    EXPECT_EQ(settings.GetInt("rounds"), 3);
    EXPECT_EQ(settings.SourceOf("rounds"), SettingSource::Default);
    // All seven defaults remain and nothing from the broken file was added.
    EXPECT_EQ(settings.Entries().size(), 7u);
}

// The label becomes part of the test's name, so labels must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedUserSettings,
                         ::testing::ValuesIn(test::MalformedJsonTexts()),
                         [](const auto& info) { return info.param.label; });

TEST_F(SettingsTest, UserFileWithAUtf8ByteOrderMarkLoads) {
    // The last hex escape ends at the brace, which is not a hex digit; a digit or a letter from a
    // to f there would be read as part of it.
    dir.Write("config/settings.json", "\xEF\xBB\xBF{\"rounds\": 5}");
    LogCapture log;
    Settings settings;
    settings.Load(defaultsFile, userFile);
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(settings.GetInt("rounds"), 5);
}

TEST_F(SettingsTest, MalformedSyntaxErrorGivesThePosition) {
    dir.Write("config/settings.json", "{\n  \"rounds\": 5,\n  oops\n}");
    LogCapture log;
    Settings settings;
    settings.Load(defaultsFile, userFile);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "line 3")) << log.Entries().at(0).text;
}

// One row of the table below. Each row sets either userFile or variable and leaves the other null.
struct WrongValue {
    const char* userFile; // the user file's text, or null
    const char* variable; // environment variable to set, or null
    // Text for the variable; null in rows that use a file.
    const char* value;
    // Key to read, which also decides the getter that is called.
    const char* key;
    const char* origin; // what the warning must name as the source
};

TEST_F(SettingsTest, WrongTypedValueWarnsWithKeyAndSourceAndUsesTheDefault) {
    // Rows cover wrong types and values out of range. 2.5 is not rounded to an integer,
    // 99999999999 does not fit 32 bits, 1e300 is beyond a float's limit of about 3.4e38, and 1e400
    // is beyond even a double. The nested row is read under its flattened key, whose value is an
    // array.
    const WrongValue cases[] = {
        {R"({"rounds": "five"})", nullptr, nullptr, "rounds", "user file"},
        {R"({"rounds": 2.5})", nullptr, nullptr, "rounds", "user file"},
        {R"({"rounds": 99999999999})", nullptr, nullptr, "rounds", "user file"},
        {R"({"store_link": 12})", nullptr, nullptr, "store_link", "user file"},
        {R"({"music": "yes"})", nullptr, nullptr, "music", "user file"},
        {R"({"music": [true]})", nullptr, nullptr, "music", "user file"},
        {R"({"nav_agent_radius": 1e300})", nullptr, nullptr, "nav_agent_radius", "user file"},
        {R"({"nav_agent_radius": -1e300})", nullptr, nullptr, "nav_agent_radius", "user file"},
        {R"({"nav_agent_radius": "0.5"})", nullptr, nullptr, "nav_agent_radius", "user file"},
        {R"({"rounds": 1e300})", nullptr, nullptr, "rounds", "user file"},
        {R"({"rounds": -99999999999})", nullptr, nullptr, "rounds", "user file"},
        {R"({"store_link": {"deep": [[[]]]}})", nullptr, nullptr, "store_link.deep", "user file"},
        {nullptr, "POMBEL_NAV_AGENT_RADIUS", "1e400", "nav_agent_radius",
         "POMBEL_NAV_AGENT_RADIUS"},
        {nullptr, "POMBEL_NAV_AGENT_RADIUS", "inf", "nav_agent_radius", "POMBEL_NAV_AGENT_RADIUS"},
        {nullptr, "POMBEL_ROUNDS", "99999999999", "rounds", "POMBEL_ROUNDS"},
        {nullptr, "POMBEL_ROUNDS", "5x", "rounds", "POMBEL_ROUNDS"},
        {nullptr, "POMBEL_NAV_AGENT_RADIUS", "wide", "nav_agent_radius", "POMBEL_NAV_AGENT_RADIUS"},
        {nullptr, "POMBEL_MUSIC", "maybe", "music", "POMBEL_MUSIC"},
    };
    for (const WrongValue& c : cases) {
        // Removes the file of the row before, so that environment rows run on the defaults alone.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(userFile);
        if (c.userFile) dir.Write("config/settings.json", c.userFile);
        // Only rows with a variable fill this, and it is destroyed at the end of the round, before
        // the next row is loaded.
        std::optional<ScopedEnv> env;
        if (c.variable) env.emplace(c.variable, c.value);
        Settings settings;
        settings.Load(defaultsFile, userFile);
        // Created after Load, so that only the getter's warning is counted and not what loading
        // reports, such as a key unknown to the defaults.
        LogCapture log;
        const std::string key = c.key;
        // Each fallback differs from the shipped value: -1 against 3, false against true, 9.0
        // against 0.5. Getting it back shows that a wrong value leads to the caller's fallback and
        // not to the layer below.
        if (key == "rounds") {
            EXPECT_EQ(settings.GetInt(key, -1), -1);
        } else if (key == "store_link" || key == "store_link.deep") {
            EXPECT_EQ(settings.GetString(key, "dflt"), "dflt");
        } else if (key == "music") {
            EXPECT_FALSE(settings.GetBool(key, false));
        } else {
            EXPECT_FLOAT_EQ(settings.GetFloat(key, 9.0f), 9.0f);
        }
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << key;
        const std::string& warning = log.Entries().at(0).text;
        EXPECT_NE(warning.find("'" + key + "'"), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.origin), std::string::npos) << warning;
        // The check is limited to environment rows, as the search needs a non-null string.
        if (c.value) {
            EXPECT_EQ(warning.find(c.value), std::string::npos) << "value leaked";
        }
    }
}

TEST_F(SettingsTest, UnknownKeyInUserFileWarnsAndIsKept) {
    // A key that the defaults lack is probably a typing mistake, so it is reported, but it stays
    // readable. The correctly spelled key keeps its shipped value.
    dir.Write("config/settings.json", R"({"font_pth": "/typo.ttf"})");
    LogCapture log;
    Settings settings;
    settings.Load(defaultsFile, userFile);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "'font_pth'"));
    EXPECT_TRUE(settings.Has("font_pth"));
    EXPECT_EQ(settings.GetString("font_path"), "/fonts/default.ttf");
}

TEST_F(SettingsTest, MissingKeyGivesTheFallbackQuietly) {
    LogCapture log;
    Settings settings;
    settings.Load(defaultsFile, userFile); // no user file: not an error
    EXPECT_FALSE(settings.Has("nothing"));
    EXPECT_EQ(settings.GetInt("nothing", 4), 4);
    EXPECT_EQ(settings.GetString("nothing", "x"), "x");
    // A missing key is a normal case for the getters: the fallback comes back and nothing is
    // logged, unlike for a value of the wrong type.
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Unlike the user's file, the defaults are required. With neither file present the settings end up
// empty.
TEST_F(SettingsTest, MissingDefaultsFileIsAnError) {
    LogCapture log;
    Settings settings;
    settings.Load(dir.Path() / "nowhere.json", userFile);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "nowhere.json"));
    EXPECT_TRUE(settings.Entries().empty());
}

// The shipped defaults hold every value the game is configured with.
TEST(ShippedSettings, ListEveryConfigurationValue) {
    LogCapture log;
    Settings settings;
    // Reads the real file from the source tree, so a change to a shipped value that is checked
    // here must be made in both places.
    settings.Load(std::filesystem::path(POMBEL_SOURCE_DIR) / "resources/config/settings.json", {});
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(settings.GetString("font_path"),
              "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    EXPECT_EQ(settings.GetString("font_fallback_path"),
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const char* key : {"attribution_key", "attribution_app_id", "analytics_endpoint",
                            "time_service_url", "feedback_endpoint", "store_link"}) {
        EXPECT_TRUE(settings.Has(key)) << key;
        EXPECT_EQ(settings.GetString(key, "unset"), "") << key;
    }
    // The game's own house ads fill these units; none of them is a secret.
    EXPECT_EQ(settings.GetString("ads_banner_unit"), "house-banner");
    EXPECT_EQ(settings.GetString("ads_interstitial_unit"), "house-interstitial");
    EXPECT_EQ(settings.GetString("ads_rewarded_unit"), "house-rewarded");
    EXPECT_FLOAT_EQ(settings.GetFloat("ads_load_seconds"), 1.0f);
    // The fallback is true while false is expected, so a missing key would fail the test instead
    // of passing unnoticed.
    EXPECT_FALSE(settings.GetBool("ads_fail_loads", true));
    EXPECT_FALSE(settings.GetBool("attribution_debug", true));
    EXPECT_FALSE(settings.GetBool("attribution_conversion_data", true));
    EXPECT_FLOAT_EQ(settings.GetFloat("nav_agent_radius"), 0.5f);
    EXPECT_FLOAT_EQ(settings.GetFloat("nav_agent_height"), 2.0f);
    // Checked again after the reads, because a value of the wrong type is reported by the getter
    // and not by Load.
    EXPECT_EQ(log.Entries().size(), 0u) << "every shipped value has its documented type";
}

} // namespace
} // namespace pombel
