/*
 * Checks that a mistake in the sound tables costs one logged error and no more than the part it is
 * in. The first suite hands SoundTables::Read parsed JSON with a single fault and compares the
 * error, the cues, their volumes and the level music. Another test reads the shipped tables and
 * expects no error. The last suite starts from a file on disk that is not JSON and goes through
 * LoadSoundTables, after which the SoundManager has to be left without sounds.
 */
#include "scenes/common/SoundTables.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "game/game_state/SoundManager.h"
#include "scenes/common/GameStateObjects.h"
#include "tests/support/MalformedJson.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// Serves both as the path below the resource folder and as the name that Read has to put in its
// errors.
constexpr const char* Source = "Audio/cues.json";

// One faulty text with what has to come out of it. The cues and volumes run in parallel: the first
// volume belongs to the first cue.
struct BadTables {
    const char* label;
    const char* text;
    const char* message;            // part of the one error
    std::vector<std::string> cues;  // the cue names kept
    std::vector<float> volumes;     // their volumes
    std::vector<std::string> music; // the level music kept
};

class WrongTypedTables : public ::testing::TestWithParam<BadTables> {};

TEST_P(WrongTypedTables, GiveOneErrorAndKeepEverythingElse) {
    const BadTables& c = GetParam();
    LogCapture log;
    const SoundTables tables = SoundTables::Read(nlohmann::json::parse(c.text), Source);
    // Exactly one, so a fault that sets off a second error fails too. A mismatch ends the test
    // here, because front() below needs an entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, Source));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.message)) << log.Entries().front().text;
    std::vector<std::string> names;
    std::vector<float> volumes;
    for (const auto& cue : tables.cues) {
        names.push_back(cue.name);
        volumes.push_back(cue.volume);
    }
    EXPECT_EQ(names, c.cues);
    EXPECT_EQ(volumes, c.volumes);
    EXPECT_EQ(tables.levelMusic, c.music);
}

// Object rows about another field carry a valid "menuMusic", as a missing one is an error of its
// own and would make two. Messages count entries from 1. A cue that is no object or has a bad name
// is dropped, whereas a bad volume or an unknown field keeps it at volume 1: 1e300 is a valid JSON
// number but outside 0 to 1, so "Go" stays with 1.0.
INSTANTIATE_TEST_SUITE_P(
    Fields, WrongTypedTables,
    ::testing::Values(BadTables{"NotAnObject", "[1]", "is not a JSON object", {}, {}, {}},
                      BadTables{"CuesObject",
                                R"({"cues": {"name": "Go"}, "menuMusic": "Menu"})",
                                "\"cues\" must be a list",
                                {},
                                {},
                                {}},
                      BadTables{"CueNameNumber",
                                R"({"cues": [{"name": 5}, {"name": "Go"}], "menuMusic": "Menu"})",
                                "cue 1: \"name\" must be a text",
                                {"Go"},
                                {1.0f},
                                {}},
                      BadTables{"CueNotAnObject",
                                R"({"cues": [[[]], {"name": "Go"}], "menuMusic": "Menu"})",
                                "cue 1: is not a JSON object",
                                {"Go"},
                                {1.0f},
                                {}},
                      BadTables{"VolumeText",
                                R"({"cues": [{"name": "Go", "volume": "loud"}], "menuMusic": "M"})",
                                "cue \"Go\": \"volume\" must be a number",
                                {"Go"},
                                {1.0f},
                                {}},
                      BadTables{"VolumeHuge",
                                R"({"cues": [{"name": "Go", "volume": 1e300}], "menuMusic": "M"})",
                                "\"volume\" is 1e+300 but must be from 0 to 1",
                                {"Go"},
                                {1.0f},
                                {}},
                      BadTables{"CueTypo",
                                R"({"cues": [{"name": "Go", "volme": 0.5}], "menuMusic": "M"})",
                                "unknown field \"volme\"",
                                {"Go"},
                                {1.0f},
                                {}},
                      BadTables{"LevelMusicText",
                                R"({"levelMusic": "Forest", "menuMusic": "M"})",
                                "\"levelMusic\" must be a list",
                                {},
                                {},
                                {}},
                      BadTables{"LevelMusicEntryNumber",
                                R"({"levelMusic": [3, "Forest"], "menuMusic": "M"})",
                                "\"levelMusic\" entry 1 must be a text",
                                {},
                                {},
                                {"Forest"}},
                      BadTables{"MenuMusicList",
                                R"({"menuMusic": ["Menu"]})",
                                "\"menuMusic\" must be a text",
                                {},
                                {},
                                {}},
                      BadTables{"MenuMusicMissing",
                                R"({"cues": [{"name": "Go", "volume": 0.5}]})",
                                "\"menuMusic\" names no clip",
                                {"Go"},
                                {0.5f},
                                {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SoundTables, TheShippedTablesReadWithoutAnError) {
    LogCapture log;
    // Reads the tables in the source tree. If the file can't be opened or is not JSON, parse
    // throws and the test fails.
    std::ifstream in(std::filesystem::path(POMBEL_SOURCE_DIR) / "resources" / Source);
    const SoundTables tables = SoundTables::Read(nlohmann::json::parse(in), Source);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // A floor and not the exact count, so a new cue does not break the test but a nearly empty
    // table does.
    EXPECT_GT(tables.cues.size(), 30u);
    EXPECT_FALSE(tables.menuMusic.empty());
}

// The whole load from a cues.json that is not JSON: one error, no sounds.
class MalformedCuesFile : public ::testing::TestWithParam<test::MalformedJson> {};

TEST_P(MalformedCuesFile, LoadsNoTablesWithOneErrorNamingTheFile) {
    test::TempFolder resources;
    // Written at the relative path the loader looks for; the resource folder has to point at the
    // temporary one before the load.
    const auto file = resources.Write(Source, GetParam().text);
    World world;
    Config(world).paths.SetResourceDir(resources.Path());
    // Declared outside the block because it is used after the BuildScope has ended; the component
    // belongs to an object in the world and lives on.
    SoundManager* sound = nullptr;
    {
        World::BuildScope build(world);
        sound = &world.CreateObject("SoundManager").AddComponent<SoundManager>();
    }
    // Starts after the set-up, so only messages from the load itself are counted.
    LogCapture log;
    LoadSoundTables(*sound, world);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, file.string()));
    // A JSON parser's message often quotes the text it stopped at; this word must not reach the
    // log that way.
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Error, "secret"));
    EXPECT_TRUE(sound->clips.empty());
    EXPECT_TRUE(sound->levelMusicList.empty());
    EXPECT_EQ(sound->menuMusic, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedCuesFile, ::testing::ValuesIn(test::MalformedJsonTexts()),
                         [](const auto& info) { return info.param.label; });

} // namespace
} // namespace pombel
