/*
 * Measures the per-frame cost of the interface system on a grid of buttons, without opening a
 * window or creating a renderer. UiFrame and UiSystemPasses share RunUiFrames, which builds the
 * canvas once outside the timed loop. Each timed iteration then feeds in two synthetic pointers,
 * runs one frame and reads the resulting draw list.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"

namespace {

using namespace pombel;

constexpr float FrameStep = 1.0f / 60.0f;
constexpr int Columns = 20;
constexpr float Cell = 50.0f;
constexpr int LabelEvery = 5; // one button in five carries a text label

// The function-local static loads the font once, at the first labelled button, and later labels
// and benchmark runs share it.
std::shared_ptr<Font> BenchFont() {
    static const std::shared_ptr<Font> font = [] {
        const std::filesystem::path game = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
        const std::filesystem::path fallback =
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        return Font::Load(std::filesystem::exists(game) ? game : fallback);
    }();
    return font;
}

// A menu-like screen: `count` buttons (image + button) in rows of twenty,
// each row under its own group, one in five with a number label. Every frame
// two fingers move over it, one tapping on and off, while the whole canvas is
// laid out, hit-tested, routed and drawn. `wholeStep` runs World::Step (the
// engine's own per-component walk included); otherwise only the interface
// system's two passes run.
void RunUiFrames(benchmark::State& state, bool wholeStep) {
    const int count = static_cast<int>(state.range(0));
    World world;
    UiSystem& ui = world.GetOrAddSystem<UiSystem>();
    ui.SetScreenSize({1080, 1920});
    SceneObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& root = canvasObject.AddComponent<RectTransform>();
    int clicks = 0;
    RectTransform* row = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % Columns == 0) {
            RectTransformDef rowDef;
            rowDef.anchorMin = {0.0f, 1.0f};
            rowDef.anchorMax = {1.0f, 1.0f};
            rowDef.pivot = {0.5f, 1.0f};
            // Offsets go down from the top edge, so button 45 falls in row 2 at -100.
            rowDef.anchoredPosition = {0.0f, -Cell * static_cast<float>(i / Columns)};
            rowDef.sizeDelta = {0.0f, Cell};
            row = &RectTransform::Create(world, "Row", root, rowDef);
            row->Object().AddComponent<WidgetGroup>();
        }
        RectTransformDef def;
        def.anchorMin = def.anchorMax = {0.0f, 0.5f};
        // The half cell aims at the middle of the column: column 3 gives 175. The 46-unit size
        // below leaves 4 units between neighbours.
        def.anchoredPosition = {Cell * (static_cast<float>(i % Columns) + 0.5f), 0.0f};
        def.sizeDelta = {Cell - 4.0f, Cell - 4.0f};
        RectTransform& cell = RectTransform::Create(world, "Cell", *row, def);
        cell.Object().AddComponent<Image>(ImageDef{.sprite = "rounded_rect"});
        cell.Object().AddComponent<Button>().OnClick().AddListener([&clicks] { ++clicks; });
        if (i % LabelEvery == 0) {
            RectTransform& label = RectTransform::Create(world, "Label", cell);
            label.Stretch();
            TextDef text{.text = std::to_string(i), .font = BenchFont(), .fontSize = 20.0f};
            text.alignH = TextAlignH::Center;
            text.alignV = TextAlignV::Middle;
            // The label is stretched over its button, so it is kept out of hit tests to let the
            // pointer reach the button.
            text.raycastTarget = false;
            label.Object().AddComponent<Text>(text);
        }
    }

    // Rounds up so that a part-filled row counts: 125 buttons give 144 / 20 = 7 rows.
    const float rows = static_cast<float>((count + Columns - 1) / Columns);
    int frame = 0;
    for (auto _ : state) {
        // One sweep lasts 240 frames and t stays below 1; at frame 60 it is 0.25, which puts the
        // tapper at x = 250.
        const float t = static_cast<float>(frame % 240) / 240.0f;
        UiFrameInput input;
        const glm::vec2 tapper(Cell * Columns * t, 1920.0f - Cell * rows * t);
        // Even frames press and odd frames release, so a full tap takes two frames.
        const bool down = frame % 2 == 0;
        input.pointers.push_back({1, tapper, down, !down, down});
        const glm::vec2 dragger(1080.0f * (1.0f - t), 1920.0f - Cell * rows * 0.5f);
        // The second finger presses on the first frame only and stays held, crossing right to left
        // at half the grid's height.
        input.pointers.push_back({2, dragger, frame == 0, false, true});
        ui.SetFrameInput(std::move(input));
        if (wholeStep) {
            world.Step(FrameStep);
        } else {
            ui.Update(world);
            ui.EndOfFrame(world);
        }
        benchmark::DoNotOptimize(ui.DrawList().screen.vertices.data());
        ++frame;
    }
    state.counters["clicks"] = static_cast<double>(clicks);
    state.counters["quads"] = static_cast<double>(ui.DrawList().screen.QuadCount());
    // Counts buttons rather than frames, so the rate can be compared between grid sizes.
    state.SetItemsProcessed(state.iterations() * count);
}

void UiFrame(benchmark::State& state) {
    RunUiFrames(state, true);
}
void UiSystemPasses(benchmark::State& state) {
    RunUiFrames(state, false);
}

BENCHMARK(UiFrame)->Arg(125)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UiSystemPasses)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
