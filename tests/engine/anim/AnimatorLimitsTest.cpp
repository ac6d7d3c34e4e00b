// Controller files from outside: malformed or out-of-range input rejects the
// file with its name and the field; a clock fast enough to cross millions of
// loops in a frame still finishes the frame and raises a bounded number of events.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/anim/ClipRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/engine/anim/AnimTestRig.h"
#include "tests/support/MalformedJson.h"
#include "tests/support/TempFolder.h"

namespace pombel {
namespace {

// Sits beside the bad file in each folder test, to show that one rejected file does not stop the
// others from loading.
constexpr const char* Good = R"({ "layers": [ { "name": "Base",
    "states": [ { "name": "Walk", "clip": "Test/Walk" } ] } ] })";

// One state around `fields`, with a float parameter and a second state.
std::string Controller(const std::string& stateFields, const std::string& layerFields = "") {
    // The pieces are pasted in as they are: stateFields must begin with a comma and layerFields
    // must end with one. State B is there so that a transition from A has a valid target.
    return R"({ "parameters": [ { "name": "Forward", "type": "float" } ],
                "layers": [ { "name": "Base", )" +
           layerFields + R"("states": [ { "name": "A", "clip": "Test/Walk")" + stateFields +
           R"( }, { "name": "B", "clip": "Test/Walk" } ] } ] })";
}

// Builds a state field with its leading comma, ready for Controller. The count is the caller's:
// MaxEvents + 1 gives 17 entries, one over the limit of 16.
std::string Events(size_t count) {
    std::string list = R"(, "events": [)";
    for (size_t i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + R"({ "name": "Swing", "time": 0.5 })";
    return list + "]";
}

// One faulty controller and the error it should cause. The label becomes part of the test's name,
// so it must be unique and made of letters and digits.
struct BadController {
    const char* label;
    std::string text;
    const char* reason; // part of the one error
};

// Gives each case its own world and temporary folder, with the clips registered and Good.json in
// place. A test then writes one bad file and calls ExpectOnlyGoodAndOneError, which does the
// loading.
class ControllerFolder : public ::testing::Test {
protected:
    ControllerFolder() {
        test::RegisterTestClips(world);
        std::filesystem::create_directories(Folder());
        Write("Good.json", Good);
    }
    std::filesystem::path Folder() const { return dir.Path() / AnimatorControllerLibrary::Folder; }
    // Binary mode keeps the bytes exactly as given, without newline translation, which matters for
    // malformed texts. The returned path is the one the error must mention.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(Folder() / name, std::ios::binary) << text;
        return Folder() / name;
    }
    // Loads the folder; expects Good and only Good, and one error naming `file`.
    void ExpectOnlyGoodAndOneError(const std::filesystem::path& file, const char* reason) {
        LogCapture log;
        auto& library = world.GetOrAddSystem<AnimatorControllerLibrary>();
        library.LoadFolder(dir.Path(), Clips(world));
        EXPECT_EQ(library.Names(), std::vector<std::string>{"Good"});
        // Stops here on a wrong count, since front() needs an entry to read. It takes the first
        // entry of whatever level, so the error must also be the first thing the load logs.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& error = log.Entries().front().text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // The error may say what is wrong but not carry this word, so an input containing it would
        // expose a message that quotes the file's content.
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    }

    // Both members exist before the constructor's body runs, which registers clips in the one and
    // creates a subfolder in the other.
    World world;
    test::TempFolder dir{"pombel-anim"};
};

class MalformedController : public ControllerFolder,
                            public ::testing::WithParamInterface<test::MalformedJson> {};

TEST_P(MalformedController, IsLeftOutWithOneErrorNamingTheFile) {
    // How the parse fails differs from text to text, so only the word shared by these errors is
    // checked.
    ExpectOnlyGoodAndOneError(Write("Bad.json", GetParam().text), "skipped");
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedController,
                         ::testing::ValuesIn(test::MalformedJsonTexts()),
                         [](const auto& info) { return info.param.label; });

class OutOfRangeController : public ControllerFolder,
                             public ::testing::WithParamInterface<BadController> {};

TEST_P(OutOfRangeController, IsLeftOutWithTheFieldNamed) {
    ExpectOnlyGoodAndOneError(Write("Bad.json", GetParam().text), GetParam().reason);
}

// Reasons are matched as parts of the message, so some stop before the printed number. The sizes
// differ on purpose: 1e8 and 1e30 fit a float and are merely out of range, while 1e300 is beyond a
// float's largest value, about 3.4e38, so a check made only after narrowing could not be relied
// on.
INSTANTIATE_TEST_SUITE_P(
    Fields, OutOfRangeController,
    ::testing::Values(
        BadController{"TopLevelList", "[]", "must be an object"},
        BadController{"SpeedHundredMillion", Controller(R"(, "speed": 1e8)"),
                      "'speed' is 100000000.0, outside -100..100"},
        BadController{"SpeedHuge", Controller(R"(, "speed": 1e30)"), "'speed' is 1e+30"},
        BadController{"SpeedBeyondFloat", Controller(R"(, "speed": -1e300)"), "'speed' is "},
        BadController{"SpeedText", Controller(R"(, "speed": "fast")"), "'speed' must be a number"},
        BadController{"LoopNumber", Controller(R"(, "loop": 1)"), "'loop' must be true or false"},
        BadController{"NameList", Controller(R"(, "events": [ { "name": [] } ])"),
                      "'name' must be a non-empty text"},
        BadController{"EventFloatHuge",
                      Controller(R"(, "events": [ { "name": "Swing", "float": 1e300 } ])"),
                      "'float' is "},
        BadController{"TooManyEvents", Controller(Events(AnimatorLimits::MaxEvents + 1)),
                      "'events' has more than 16 entries"},
        BadController{"EventsObject", Controller(R"(, "events": {})"), "'events' must be a list"},
        BadController{"DefaultHuge",
                      R"({ "parameters": [ { "name": "F", "type": "float", "default": 1e30 } ],
                           "layers": [ { "name": "Base", "states": [
                             { "name": "A", "clip": "Test/Walk" } ] } ] })",
                      "'default' is 1e+30"},
        BadController{"WeightHuge", Controller("", R"("weight": 1e300, )"), "'weight' is "},
        BadController{"DurationHuge", Controller("", R"("transitions": [ { "from": "A", "to": "B",
                                          "duration": 1e9 } ], )"),
                      "'duration' is 1000000000.0, outside"},
        BadController{"ThresholdHuge", Controller("", R"("transitions": [ { "from": "A", "to": "B",
                          "conditions": [ { "parameter": "Forward", "mode": "greater",
                                            "threshold": 1e30 } ] } ], )"),
                      "'threshold' is 1e+30"},
        BadController{"MaskNumbers", Controller("", R"("mask": [ 1 ], )"),
                      "'mask' must list bone names"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Events in one step ----------------------------------------------------------------

class EventCounter : public Component {
public:
    // Subscribes on construction, so each Swing message sent to the object after AddComponent is
    // counted; the payload is ignored.
    EventCounter() {
        HandleMessage("Swing", [this](const std::any&) { ++count; });
    }
    size_t count = 0;
};

struct FastClock {
    const char* label;
    float animatorSpeed; // times the state's speed of 100
};

class FastClockStep : public ::testing::TestWithParam<FastClock> {};

TEST_P(FastClockStep, FinishesWithTheEventsCappedAndOneError) {
    World world;
    test::RegisterTestClips(world);
    // Two events per loop would mean over three million messages per frame at the slower of the
    // two speeds, so the step must neither send nor walk through them one by one.
    const auto controller = test::ParseTestController(
        world, Controller(
                   R"(, "speed": 100, "events": [ { "name": "Swing", "time": 0.25 },
                                       { "name": "Swing", "time": 0.75 } ])"));
    ASSERT_TRUE(controller);
    const test::TestRig rig = test::MakeTestRig(world, controller);
    auto& counter = rig.root->AddComponent<EventCounter>();
    rig.animator->speed = GetParam().animatorSpeed;
    LogCapture log;
    // Several frames show that the two limits differ: the event cap starts afresh with each step,
    // while the error is logged only the first time.
    for (int frame = 0; frame < 3; ++frame) {
        const size_t before = counter.count;
        rig.animator->Advance(1.0f / 60.0f);
        EXPECT_EQ(counter.count - before, Animator::MaxEventsPerStep) << "frame " << frame;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once per animator";
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "more than 32 events in one step"));
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastClockStep,
                         ::testing::Values(FastClock{"StateSpeedTimesAMillion", 1e6f},
                                           FastClock{"StateSpeedTimes1e28", 1e28f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AnimatorEvents, AnOrdinaryStepIsNotCapped) {
    World world;
    test::RegisterTestClips(world);
    const auto controller = test::ParseTestController(
        world, Controller(R"(, "speed": 100, "events": [ { "name": "Swing", "time": 0.5 } ])"));
    const test::TestRig rig = test::MakeTestRig(world, controller);
    auto& counter = rig.root->AddComponent<EventCounter>();
    LogCapture log;
    // The clock goes from 0 to 10 and passes 0.5, 1.5 and so on up to 9.5: ten events, well under
    // the cap of 32.
    rig.animator->Advance(0.1f); // 10 loops of the 1 s clip at speed 100
    EXPECT_EQ(counter.count, 10u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace pombel
