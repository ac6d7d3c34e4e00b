/*
 * Feeds controller texts to the library, from disk and from memory, and clips to the registry,
 * then checks what is accepted and what is logged for the rest. The folder test loads one good and
 * nine faulty files in a single pass and pairs each error with its file. The default test goes on
 * to a live animator, where the file's parameter values can be read back. Test clips are
 * registered before a controller is loaded or parsed, because loading checks clip names, clip
 * inputs and mask bones against them.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/ClipRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestRig.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// Both defaults differ from zero and false, so a default that was dropped on the way to the
// animator would show.
constexpr const char* Good = R"({
  "parameters": [ { "name": "Forward", "type": "float", "default": 0.5 },
                  { "name": "Stunned", "type": "bool", "default": true } ],
  "layers": [ { "name": "Base", "states": [
    { "name": "Move", "blendParameter": "Forward",
      "motions": [ { "clip": "Test/Lower", "threshold": 0 }, { "clip": "Test/Walk", "threshold": 1 } ] } ] } ]
})";

// A base layer around one bad piece each.
std::string Around(const std::string& state) {
    // Offers one float and one bool parameter, so a state can refer to one that exists but has the
    // wrong type.
    return R"({ "parameters": [ { "name": "Forward", "type": "float" },
                                { "name": "Hit", "type": "bool" } ],
                "layers": [ { "name": "Base", "states": [ )" +
           state + " ] } ] }";
}

TEST(AnimatorControllerLibrary, LoadsGoodControllersAndNamesTheFileOfEachMalformedOne) {
    World world;
    test::RegisterTestClips(world);
    test::TempFolder folder("pombel-anim");
    // LoadFolder is given the parent and looks in this subfolder itself, so the files must be
    // written here.
    const auto folderPath = folder.Path() / AnimatorControllerLibrary::Folder;
    std::filesystem::create_directories(folderPath);
    // The stream is a temporary and closes at the end of the statement, so each file is complete
    // on disk before the load.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folderPath / name) << text;
    };
    write("Good.json", Good);
    write("Syntax.json", R"({ "layers": [ )");
    write("NoLayers.json", R"({ "layers": [] })");
    write("UnknownClip.json", Around(R"({ "name": "A", "clip": "Test/Nope" })"));
    // The misspelt key is deliberate: it has to be reported, not passed over with the threshold
    // left unset.
    write("Typo.json", Around(R"({ "name": "A", "blendParameter": "Forward",
                 "motions": [ { "clip": "Test/Walk", "treshold": 1 } ] })"));
    write(
        "BoolBlend.json",
        Around(
            R"({ "name": "A", "blendParameter": "Hit", "motions": [ { "clip": "Test/Walk" } ] })"));
    write("EventTime.json", Around(R"({ "name": "A", "clip": "Test/Walk",
                 "events": [ { "name": "Swing", "time": 1.5 } ] })"));
    write("UnknownInput.json",
          Around(R"({ "name": "A", "clip": "Test/Lean", "inputs": { "tilt": "Forward" } })"));
    write("BadTransition.json", R"({ "layers": [ { "name": "Base",
        "states": [ { "name": "A", "clip": "Test/Walk" } ],
        "transitions": [ { "from": "A", "to": "B" } ] } ] })");
    // Test/Walk, the layer's only clip, moves just the Leg, so a mask on Tail could never match.
    write("BadMask.json", R"({ "layers": [ { "name": "Base", "mask": [ "Tail" ],
        "states": [ { "name": "A", "clip": "Test/Walk" } ] } ] })");

    // Capturing starts after the set-up, so the count below covers the load alone.
    LogCapture log;
    auto& library = world.AddSystem<AnimatorControllerLibrary>();
    library.LoadFolder(folder.Path(), Clips(world));

    EXPECT_EQ(library.Names(), std::vector<std::string>{"Good"});
    const struct {
        const char* file;
        const char* reason;
    } expected[] = {
        {"Syntax.json", "parse error"},
        {"NoLayers.json", "needs at least the base layer"},
        {"UnknownClip.json", "no clip named 'Test/Nope'"},
        {"Typo.json", "unknown key 'treshold'"},
        {"BoolBlend.json", "parameter 'Hit' must be a float"},
        {"EventTime.json", "time 1.5 is outside 0..1"},
        {"UnknownInput.json", "clip 'Test/Lean' has no input 'tilt'"},
        {"BadTransition.json", "layer 'Base' has no state 'B'"},
        {"BadMask.json", "mask names 'Tail', which no clip of the layer moves"},
    };
    // With the loop below, the exact count means one error per faulty file: none silent, none
    // reported twice.
    EXPECT_EQ(log.Count(LogLevel::Error), std::size(expected));
    for (const auto& e : expected) {
        // Path and reason must stand in the same entry; a reason logged for another file does not
        // count.
        bool found = false;
        for (const LogEntry& entry : log.Entries()) {
            if (entry.level == LogLevel::Error &&
                entry.text.find((folderPath / e.file).string()) != std::string::npos &&
                entry.text.find(e.reason) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << e.file << " should be named with: " << e.reason;
    }
}

TEST(AnimatorControllerLibrary, DefaultsComeFromTheFileAndUnknownNamesLog) {
    World world;
    test::RegisterTestClips(world);
    auto& library = world.AddSystem<AnimatorControllerLibrary>();
    ASSERT_TRUE(library.Add(test::ParseTestController(world, Good, "Good")));
    const test::TestRig rig = test::MakeTestRig(world, library.Get("Good"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Forward"), 0.5f);
    EXPECT_TRUE(rig.animator->GetBool("Stunned"));

    LogCapture log;
    EXPECT_EQ(library.Get("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation: no controller named 'Missing'"));
    // The name is already taken by the first Add, so the second is refused.
    EXPECT_FALSE(library.Add(test::ParseTestController(world, Good, "Good")));
}

TEST(ClipRegistry, RefusesNamelessSamplerlessAndDuplicateClips) {
    World world;
    test::RegisterTestClips(world);
    LogCapture log;
    ClipRegistry& clips = Clips(world);
    // A valid sampler that writes nothing, so that each clip using it below is refused for its
    // other fault.
    const ClipSampler still = [](float, std::span<const float>, ClipFrame&) {};
    EXPECT_FALSE(clips.Register({.name = "", .sample = still}));
    EXPECT_FALSE(clips.Register({.name = "Test/Empty"}));
    EXPECT_FALSE(clips.Register({.name = "Test/Zero", .length = 0.0f, .sample = still}));
    EXPECT_FALSE(clips.Register({.name = "Test/Walk", .sample = still}));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    // The refused duplicate listed no bones, so finding Leg shows that the first registration was
    // kept.
    EXPECT_EQ(clips.Find("Test/Walk")->bones, std::vector<std::string>{"Leg"});
}

} // namespace
} // namespace pombel
