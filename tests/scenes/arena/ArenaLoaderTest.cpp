/*
 * Feeds arena descriptions to the loader as inline JSON, as bad values one at a time, and as files
 * that are absent or of the wrong shape. The parsing tests go through one helper and look at the
 * resulting definition, while the file tests go through a world whose resource folder may point at
 * a temporary one. Throughout, a log capture counts the messages, so that a problem reported twice
 * fails a test just as a silent one does.
 */
#include "scenes/arena/ArenaLoader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/settings/ConfigService.h"
#include "game/arena/ArenaSpawnList.h"
#include "scenes/arena/ArenaCatalog.h"
#include "scenes/arena/ArenaScenery.h"
#include "scenes/arena/ArenaScenes.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

using nlohmann::json;

// The text must be well-formed JSON, because json::parse throws before the loader sees it. The
// arena name is passed in separately and does not come from the data.
ArenaDef Parse(const char* text) {
    return ArenaLoader::Parse(json::parse(text), ArenaName::Forest);
}

TEST(ArenaData, ReadsEverySectionItGives) {
    const ArenaDef def = Parse(R"({
        "ground": {"style": "Tiles", "walkableRadius": 9.5, "top": "#FF8000", "tileSize": 2},
        "air": {"fogColor": "#10203040", "fogEnd": 30, "lightDirection": [0, -1, 0]},
        "sceneSettings": {"characterShadowsActive": false, "cameraClearFlags": "SolidColor",
                          "cameraClearColor": "#000000"},
        "backdrop": {"orbitRadius": 12, "monsters": [{"template": "Slime", "at": [1, 2]}]},
        "palette": {"leaves": "#00FF00"},
        "props": [{"kind": "Rock", "at": [3, 4], "yaw": 30, "scale": 1.5}],
        "rings": [{"kinds": ["Tree", "Bush"], "count": 4, "radius": 10}]
    })");
    EXPECT_EQ(def.name, ArenaName::Forest);
    EXPECT_EQ(def.ground.style, ArenaGroundStyle::Tiles);
    EXPECT_FLOAT_EQ(def.ground.walkableRadius, 9.5f);
    // Six digits leave the color opaque: FF, 80 and 00 become 255, 128 and 0 over 255, with alpha
    // 1.
    EXPECT_EQ(def.ground.top, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(def.ground.tileSize, 2.0f);
    // With eight digits the last pair is the alpha: hex 10, 20, 30 and 40 are 16, 32, 48 and 64.
    EXPECT_EQ(def.air.fogColor,
              glm::vec4(16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 64.0f / 255.0f));
    EXPECT_EQ(def.air.lightDirection, glm::vec3(0, -1, 0));
    EXPECT_FALSE(def.sceneSettings.characterShadowsActive);
    EXPECT_EQ(def.sceneSettings.cameraClearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(def.backdrop.orbitRadius, 12.0f);
    ASSERT_EQ(def.backdrop.monsters.size(), 1u);
    EXPECT_EQ(def.backdrop.monsters[0].templateId, "Slime");
    EXPECT_EQ(def.palette.Get("leaves"), glm::vec4(0, 1, 0, 1));
    ASSERT_EQ(def.props.size(), 1u);
    EXPECT_EQ(def.props[0].kind, "Rock");
    EXPECT_EQ(def.props[0].at, glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(def.props[0].scale, 1.5f);
    ASSERT_EQ(def.rings.size(), 1u);
    EXPECT_EQ(def.rings[0].kinds, (std::vector<std::string>{"Tree", "Bush"}));
}

// One case of the table below: the name labels the test, and the data is a bare "key": value
// member without outer braces, since the test splices it into a larger object.
struct BadValue {
    const char* name;
    const char* data;
    const char* logged; // part of the one line logged
    LogLevel level;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const BadValue& c, std::ostream* out) {
    *out << c.name;
}

class ArenaBadData : public ::testing::TestWithParam<BadValue> {};

// Each bad value is reported by name and the rest of the arena still loads.
TEST_P(ArenaBadData, IsReportedAndTheRestLoads) {
    LogCapture log;
    // For ShortColor this gives {"sceneSettings": {...}, "air": {"fogColor": "#12345"}}, so a good
    // section always stands before the bad one.
    const std::string text =
        std::string(R"({"sceneSettings": {"characterShadowsActive": false}, )") + GetParam().data +
        "}";
    const ArenaDef def = Parse(text.c_str());
    EXPECT_FALSE(def.sceneSettings.characterShadowsActive) << "the good value beside it is kept";
    // Exactly one line at the expected level: a bad value must not set off follow-up messages of
    // the same level.
    EXPECT_EQ(log.Count(GetParam().level), 1u);
    EXPECT_TRUE(log.ContainsSubstring(GetParam().level, GetParam().logged));
}

// UnknownClearFlags repeats characterShadowsActive because its data is a second "sceneSettings"
// key, and nlohmann's parser keeps the last of two equal keys, so the first section is lost.
// ShortColor and BadPaletteColor have five hex digits, and the seed of 5000000000 is above
// 4294967295, the largest 32-bit unsigned value. MisspeltKey is the one case logged as a warning,
// as the valid "radius" beside it is still usable.
INSTANTIATE_TEST_SUITE_P(
    Values, ArenaBadData,
    ::testing::Values(
        BadValue{"ShortColor", R"("air": {"fogColor": "#12345"})",
                 "\"fogColor\" in air should be a color", LogLevel::Error},
        BadValue{"NamedColor", R"("ground": {"top": "green"})",
                 "\"top\" in ground should be a color", LogLevel::Error},
        BadValue{"NotHex", R"("ground": {"rim": "#GG0000"})", "\"rim\" in ground", LogLevel::Error},
        BadValue{"SeedTooLargeToKeep", R"("ground": {"seed": 5000000000})",
                 "\"seed\" in ground should be a whole number from 0", LogLevel::Error},
        BadValue{"TextForANumber", R"("air": {"fogEnd": "far"})",
                 "\"fogEnd\" in air should be a number", LogLevel::Error},
        BadValue{"UnknownStyle", R"("ground": {"style": "Lava"})",
                 "\"style\" in ground should be \"Grass\"", LogLevel::Error},
        BadValue{
            "UnknownClearFlags",
            R"("sceneSettings": {"characterShadowsActive": false, "cameraClearFlags": "Black"})",
            "\"cameraClearFlags\"", LogLevel::Error},
        BadValue{"SectionNotAnObject", R"("air": [1, 2])",
                 "\"air\" in the arena should be an object", LogLevel::Error},
        BadValue{"UnknownPropKind", R"("props": [{"kind": "Volcano", "at": [0, 0]}])",
                 "no prop kind \"Volcano\"", LogLevel::Error},
        BadValue{"PropWithoutPlace", R"("props": [{"kind": "Rock"}])",
                 "a prop needs \"kind\" and \"at\"", LogLevel::Error},
        BadValue{"RingOfNothing", R"("rings": [{"kind": "Cloud"}])", "no prop kind \"Cloud\"",
                 LogLevel::Error},
        BadValue{"BadPaletteColor", R"("palette": {"leaves": "#00FF0"})",
                 "palette color \"leaves\"", LogLevel::Error},
        BadValue{"MonsterWithoutTemplate", R"("backdrop": {"monsters": [{"at": [0, 0]}]})",
                 "a backdrop monster needs", LogLevel::Error},
        BadValue{"MisspeltKey", R"("ground": {"radius": 9, "radious": 3})",
                 "unknown key \"radious\" in ground", LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArenaData, ARingWithOneUnknownKindKeepsTheOthers) {
    LogCapture log;
    const ArenaDef def = Parse(R"({"rings": [{"kinds": ["Tree", "Cloud", "Bush"], "count": 3}]})");
    ASSERT_EQ(def.rings.size(), 1u);
    // The unknown kind is dropped from the list without leaving a gap, and the others keep their
    // order.
    EXPECT_EQ(def.rings[0].kinds, (std::vector<std::string>{"Tree", "Bush"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(ArenaData, AMissingPaletteColorIsMagentaAndReportedOnce) {
    LogCapture log;
    ArenaDef def = Parse(R"({"palette": {"trunk": "#8C5C38"}})");
    // The palette needs the arena's name for its message, which is checked word for word below.
    def.palette.SetArenaName(def.name);
    EXPECT_EQ(def.palette.Get("leaves"), ArenaPalette::Missing);
    // The second lookup gives the same fallback color but must not log again, which the count of
    // one error proves.
    EXPECT_EQ(def.palette.Get("leaves"), ArenaPalette::Missing);
    EXPECT_EQ(def.palette.Get("trunk"), glm::vec4(0x8C, 0x5C, 0x38, 0xFF) / 255.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Arena Forest: the palette has no color \"leaves\"; that part is drawn magenta."));
}

// A name from outside (the tool's command line) never becomes a path.
TEST(ArenaFiles, OnlyKnownArenaNamesReachTheFileSystem) {
    World world;
    LogCapture log;
    EXPECT_FALSE(ArenaLoader::FolderOf(world, "../config").has_value());
    EXPECT_FALSE(ArenaLoader::Load(world, "Forest/../../config").has_value());
    EXPECT_TRUE(ArenaLoader::LoadSpawns(world, "forest").empty()) << "names match exactly";
    // One error for each of the three refused names. The first two calls answer with an empty
    // optional, the spawn loader with an empty list.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no arena named \"../config\"."));
}

// Guard and go on: an arena whose files are missing still gives a round
// a plain island to play on, with the reasons in the log.
TEST(ArenaFiles, APlaySceneWithoutItsDataStillBuildsAPlainIsland) {
    test::TempFolder resources;
    World world;
    // The folder is empty and has to be set before the scene loads, so that both the arena file
    // and the spawn list are looked for there and not found.
    world.AddSystem<ConfigService>().paths.SetResourceDir(resources.Path());
    world.Scenes().Register(ArenaName::Desert,
                            [](Scene& scene) { BuildArenaPlayScene(scene, ArenaName::Desert); });
    LogCapture log;
    world.Scenes().Load(ArenaName::Desert);
    EXPECT_TRUE(Navigation(world).HasMesh());
    EXPECT_TRUE(Navigation(world).Mesh().IsOnMesh({0.0f, 0.0f, 0.0f}));
    // The list object exists even though it holds no positions, so code that asks for it must cope
    // with an empty list and not only with null.
    ASSERT_NE(ArenaSpawnList::Of(world), nullptr);
    EXPECT_TRUE(ArenaSpawnList::Of(world)->positions.empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Arena Desert: cannot read"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "the arena and its spawn list";
}

TEST(ArenaFiles, AFileThatIsNotAnObjectIsOneError) {
    test::TempFolder resources;
    // Valid JSON with an array at the top, so this gets past the parser and fails on the shape
    // check instead.
    resources.Write("Arenas/Dungeon/arena.json", "[1, 2, 3]");
    World world;
    world.AddSystem<ConfigService>().paths.SetResourceDir(resources.Path());
    LogCapture log;
    EXPECT_FALSE(ArenaLoader::Load(world, ArenaName::Dungeon).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "is not a JSON object"));
}

} // namespace
} // namespace pombel
