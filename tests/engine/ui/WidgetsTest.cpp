/*
 * Drives the widgets with scripted pointers, typed text and direct calls, then checks the
 * resulting state, events, sizes and draw commands. The fixtures build a small UiWorld and record
 * events as strings, so a test can compare their order as well as their content. Layout tests call
 * LayoutRebuilder::ForceRebuild or step a frame before measuring, because a changed text or child
 * does not resize its box by itself. Positions given to boxes are turned into pointer positions by
 * UiWorld::Pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Bar.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Utf8.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace pombel {
namespace {

using test::TestFont;
using test::UiWorld;
using Strings = std::vector<std::string>;

// A name entry: a field with its label, and a button elsewhere.
class NameEntry : public ::testing::Test {
protected:
    NameEntry() {
        RectTransform& label = RectTransform::Create(w.world, "Label", box);
        label.Stretch();
        text = &label.Object().AddComponent<Text>(TextDef{.font = TestFont()});
        field.SetTextComponent(text);
        field.OnValueChanged().AddListener([this](const std::string& v) { changes.push_back(v); });
        field.OnEndEdit().AddListener([this](const std::string& v) { ends.push_back(v); });
    }

    // The logs outlive the world, whose teardown still ends the edit.
    Strings changes;
    Strings ends;
    UiWorld w;
    // Members are initialised in declaration order, so w must come before box, and box before
    // field; the constructor body then finds all three ready.
    RectTransform& box = w.Box("NameInput", {0, 0}, {600, 100});
    InputField& field = box.Object().AddComponent<InputField>(InputFieldDef{.characterLimit = 5});
    Text* text = nullptr;
    const glm::vec2 onField = UiWorld::Pixel({0, 0});
    // The box is 100 high around y = 0 and ends at 50, so a press at 500 is well outside it.
    const glm::vec2 elsewhere = UiWorld::Pixel({0, 500});
};

TEST_F(NameEntry, TypingNeedsFocusFromAClick) {
    w.pointers.Type("ignored");
    EXPECT_EQ(field.GetText(), "");
    w.pointers.Tap(1, onField);
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(text->CaretVisible());
    w.pointers.Type("Bo");
    w.pointers.Type("b");
    EXPECT_EQ(field.GetText(), "Bob");
    EXPECT_EQ(text->GetText(), "Bob");
    // There is one event per accepted character, not per Type call: "Bo" arrives as one input but
    // reports "B" and then "Bo".
    EXPECT_EQ(changes, (Strings{"B", "Bo", "Bob"}));
}

TEST_F(NameEntry, BackspaceAndTheLimitCountCharactersNotBytes) {
    w.pointers.Tap(1, onField);
    w.pointers.Type("Zo\xC3\xAB");
    w.pointers.Backspace();
    EXPECT_EQ(field.GetText(), "Zo");
    // "Zo" leaves room for three under the limit of five, so the fourth is dropped. The result is
    // five characters but eight bytes, which a limit counted in bytes would not have let in.
    w.pointers.Type("\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB"); // four more; room for three
    EXPECT_EQ(Utf8::CodepointCount(field.GetText()), 5u);
    w.pointers.Backspace();
    w.pointers.Backspace();
    w.pointers.Backspace();
    w.pointers.Backspace();
    w.pointers.Backspace();
    w.pointers.Backspace(); // on an empty text: nothing, no error
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(changes.back(), "");
}

TEST_F(NameEntry, AValidatorDropsCharactersTheFontLacks) {
    field.SetValidator([this](const std::string&, char32_t c) { return text->HasGlyph(c); });
    w.pointers.Tap(1, onField);
    // The literal is split because a hex escape swallows all hex digits after it, and the b would
    // otherwise be read as part of \xAD.
    w.pointers.Type("A\xE4\xB8\xAD"
                    "b\xF0\x9F\x98\x80");
    EXPECT_EQ(field.GetText(), "Ab");
    // A rejected character raises no event, so the two dropped ones leave no repeated entries
    // here.
    EXPECT_EQ(changes, (Strings{"A", "Ab"}));
}

TEST_F(NameEntry, AListenerMaySetTheTextAgain) {
    // The name panel's own rule: drop the last character when the font lacks it.
    field.OnValueChanged().AddListener([this](const std::string& v) {
        // The empty check comes first because an empty text has no last character to look up. It
        // also lets the listener be called again with shortened text: once the last character is
        // one the font has, nothing more is set.
        if (!v.empty() && !text->HasGlyph(Utf8::Last(v))) {
            std::string shorter = v;
            Utf8::RemoveLast(shorter);
            // This changes the field while it is still reporting the previous change, so the field
            // has to cope with being set from inside its own event.
            field.SetText(shorter);
        }
    });
    w.pointers.Tap(1, onField);
    w.pointers.Type("Ed\xE4\xB8\xAD");
    EXPECT_EQ(field.GetText(), "Ed");
}

TEST_F(NameEntry, EnterOrAPressElsewhereEndsTheEdit) {
    w.pointers.Tap(1, onField);
    w.pointers.Type("Al");
    w.pointers.Submit();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(text->CaretVisible());
    EXPECT_EQ(ends, (Strings{"Al"}));

    w.pointers.Tap(1, onField);
    w.pointers.Down(1, onField); // pressing the field again keeps it
    w.pointers.Up(1, onField);
    EXPECT_TRUE(field.IsFocused());
    // Pointer 1 gave the field its focus, but a press by another pointer outside it ends the edit
    // just the same.
    w.pointers.Tap(2, elsewhere);
    EXPECT_FALSE(field.IsFocused());
    // The second edit changed nothing, yet its end is reported too, so "Al" appears twice. The
    // press on the field itself added no entry.
    EXPECT_EQ(ends, (Strings{"Al", "Al"}));
    w.pointers.Type("x");
    EXPECT_EQ(field.GetText(), "Al");

    // Clearing from code needs no focus, and it updates the label and raises the change event as
    // typing does.
    field.Clear();
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(changes.back(), "");
}

TEST_F(NameEntry, ANonInteractableFieldTakesNoFocus) {
    field.SetInteractable(false);
    w.pointers.Tap(1, onField);
    EXPECT_FALSE(field.IsFocused());
}

// Four feedback type toggles in a group, the first on.
class FeedbackTypes : public ::testing::Test {
protected:
    // The toggles are centred at x = -300, -100, 100 and 300 and are 150 wide, which leaves gaps
    // of 50 between them. Each listener is added last, so the initial state and joining the group
    // put nothing into events.
    FeedbackTypes() {
        group = &w.root.Object().AddComponent<ToggleGroup>();
        for (int i = 0; i < 4; ++i) {
            RectTransform& rect =
                w.Box("Type" + std::to_string(i), {-300.0f + 200.0f * i, 0}, {150, 150});
            Toggle& t = rect.Object().AddComponent<Toggle>(ToggleDef{.isOn = i == 0});
            t.SetGroup(group);
            t.OnValueChanged().AddListener([this, i](bool on) {
                events.push_back(std::to_string(i) + (on ? ":on" : ":off"));
            });
            toggles.push_back(&t);
        }
    }
    // Must use the same formula as the constructor, or the taps miss their toggles.
    glm::vec2 At(int i) const { return UiWorld::Pixel({-300.0f + 200.0f * i, 0}); }

    // Declared before the world so that it is destroyed after it, since the listeners write into
    // it.
    Strings events;
    UiWorld w;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
};

TEST_F(FeedbackTypes, ClickingOneSwitchesTheOtherOffFirst) {
    w.pointers.Tap(1, At(2));
    EXPECT_EQ(events, (Strings{"0:off", "2:on"}));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(FeedbackTypes, TheChosenToggleStaysOnUnlessTheGroupAllowsSwitchingOff) {
    // Toggle 0 is the only one on, so the click would leave the group with none. The group
    // refuses, and because the state never changes there is no event either.
    w.pointers.Tap(1, At(0));
    EXPECT_TRUE(events.empty());
    group->SetAllowSwitchOff(true);
    w.pointers.Tap(1, At(0));
    EXPECT_EQ(events, (Strings{"0:off"}));
}

TEST_F(FeedbackTypes, ANonInteractableToggleIgnoresClicksButCodeCanSetIt) {
    toggles[1]->SetInteractable(false);
    w.pointers.Tap(1, At(1));
    EXPECT_FALSE(toggles[1]->IsOn());
    // Being non-interactable stops pointers only. A change from code still goes through the group,
    // which switches toggle 0 off first.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(events, (Strings{"0:off", "1:on"}));
    // Leaving out the events does not bypass the group: toggle 3 goes on, toggle 1 goes off, and
    // the count stays at two.
    toggles[3]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(toggles[1]->IsOn()); // switched off quietly too
}

TEST(Bar, TheValueSpansTheFillRectangleAndImage) {
    UiWorld w;
    RectTransform& track = w.Box("Level", {0, 0}, {400, 40});
    RectTransform& fill = w.Box("Fill", {0, 0}, {0, 0}, &track);
    fill.Stretch();
    Bar& bar = track.Object().AddComponent<Bar>();
    bar.SetFillRect(&fill);
    std::vector<float> seen;
    bar.OnValueChanged().AddListener([&](float v) { seen.push_back(v); });

    bar.SetValue(0.25f);
    // A quarter of the 400 wide track is 100, measured from the track's left edge at x = -200.
    EXPECT_FLOAT_EQ(fill.Size().x, 100.0f);
    EXPECT_FLOAT_EQ(fill.ScreenRect().min.x, UiWorld::Pixel({-200, 0}).x);
    bar.SetValue(7.0f); // clamped
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    EXPECT_FLOAT_EQ(fill.Size().x, 400.0f);
    bar.SetValue(1.0f); // unchanged: no event
    // Three calls give two events: 7 is reported as the clamped 1, and setting 1 again changes
    // nothing.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

    // The same bar through an image's fill amount, right to left.
    Image& image = *fill.Object().GetComponent<Image>();
    // The bar lets go of the rectangle before its anchors are spread over the whole track again.
    // From here the rectangle stays 400 wide and only the image's fill amount follows the value.
    bar.SetFillRect(nullptr);
    fill.SetAnchors({0, 0}, {1, 1});
    bar.SetFillImage(&image);
    bar.SetDirection(BarDirection::RightToLeft);
    bar.SetValue(0.5f);
    test::StepFrames(w.world, 1);
    const UiDrawLayer& screen = w.ui.DrawList().screen;
    ASSERT_EQ(screen.QuadCount(), 2u);
    // Each quad has four vertices and the track is drawn first, so the fill's quad starts at
    // vertex 4.
    const UiVertex* quad = &screen.vertices[4];
    // Half filled from the right, the image covers x = 0 to 200 of a track from -200 to 200. The
    // texture coordinates run from 0.5 to 1, so the picture is cut off and not squeezed.
    EXPECT_FLOAT_EQ(quad[0].position.x, UiWorld::Pixel({0, 0}).x);
    EXPECT_FLOAT_EQ(quad[1].position.x, UiWorld::Pixel({200, 0}).x);
    EXPECT_FLOAT_EQ(quad[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(quad[1].uv.x, 1.0f);
}

// A fighter's name plate: the plate fits its label plus padding.
class NamePlate : public ::testing::Test {
protected:
    NamePlate() {
        // These insets match the fitter's padding below and have to change with it. The plate
        // becomes the text's width plus 40, the insets take 40 off again, and the label ends up
        // exactly as wide as its text.
        label.Stretch({20, 10}, {20, 10});
        name = &label.Object().AddComponent<Text>(TextDef{.text = "Bo", .font = TestFont()});
        plate.Object().AddComponent<ContentSizeFitter>(
            ContentSizeFitterDef{.padding = {.left = 20, .right = 20, .top = 10, .bottom = 10}});
    }

    UiWorld w;
    RectTransform& plate = w.Box("Plate", {0, 0}, {10, 10});
    RectTransform& label = RectTransform::Create(w.world, "Name", plate);
    Text* name = nullptr;
};

TEST_F(NamePlate, ForceRebuildFitsAtOnce) {
    LayoutRebuilder::ForceRebuild(plate);
    const glm::vec2 shortName = plate.Size();
    EXPECT_FLOAT_EQ(shortName.x, name->PreferredSize().x + 40.0f);
    EXPECT_FLOAT_EQ(shortName.y, name->PreferredSize().y + 20.0f);
    EXPECT_FLOAT_EQ(label.Size().x, name->PreferredSize().x);

    name->SetText("Bartholomew");
    EXPECT_EQ(plate.Size(), shortName); // not until a rebuild or the next frame
    LayoutRebuilder::ForceRebuild(plate);
    EXPECT_GT(plate.Size().x, shortName.x);
    EXPECT_FLOAT_EQ(plate.Size().x, name->PreferredSize().x + 40.0f);
}

TEST_F(NamePlate, FramesRefitWithoutBeingAsked) {
    test::StepFrames(w.world, 1);
    const float before = plate.Size().x;
    name->SetText("Bo Bo Bo");
    test::StepFrames(w.world, 1);
    EXPECT_GT(plate.Size().x, before);
    EXPECT_FLOAT_EQ(plate.Size().x, name->PreferredSize().x + 40.0f);
}

TEST(LayoutGroup, AColumnSkipsHiddenChildrenAndFollowsSiblingOrder) {
    UiWorld w;
    RectTransform& list = w.Box("List", {0, 0}, {200, 10});
    list.Object().AddComponent<LayoutGroup>(LayoutGroupDef{
        .kind = LayoutGroupKind::Vertical, .padding = {.top = 5}, .spacing = {0, 10}});
    // The group places the children and the fitter sets the height from them; leaving the
    // horizontal axis unconstrained keeps the width of 200.
    list.Object().AddComponent<ContentSizeFitter>(
        ContentSizeFitterDef{.horizontal = FitMode::Unconstrained});
    RectTransform& a = w.Box("A", {0, 0}, {200, 50}, &list);
    RectTransform& b = w.Box("B", {0, 0}, {200, 30}, &list);
    RectTransform& c = w.Box("C", {0, 0}, {200, 40}, &list);
    LayoutRebuilder::ForceRebuild(list);
    EXPECT_FLOAT_EQ(list.Size().y, 5 + 50 + 10 + 30 + 10 + 40);
    const float top = list.ScreenRect().Max().y;
    EXPECT_FLOAT_EQ(a.ScreenRect().Max().y, top - 5);
    // B starts below the padding of 5, A's 50 and one spacing of 10, which makes 65.
    EXPECT_FLOAT_EQ(b.ScreenRect().Max().y, top - 65);

    // A hidden child gives up its spacing as well as its height, so the list shrinks from 145 to
    // 105.
    b.Object().SetActive(false);
    c.GetTransform().SetAsFirstSibling();
    LayoutRebuilder::ForceRebuild(list);
    EXPECT_FLOAT_EQ(list.Size().y, 5 + 40 + 10 + 50);
    // Read again because the list has a new height and its top edge may have moved.
    const float newTop = list.ScreenRect().Max().y;
    EXPECT_FLOAT_EQ(c.ScreenRect().Max().y, newTop - 5);
    EXPECT_FLOAT_EQ(a.ScreenRect().Max().y, newTop - 55);
}

TEST(LayoutGroup, AGridFillsRowsByTheWidth) {
    UiWorld w;
    RectTransform& grid = w.Box("Grid", {0, 0}, {330, 400});
    // Three cells and two gaps need 320 of the 330, while four would need 430, so the fourth cell
    // starts a new row. Cells are 110 apart from corner to corner, which puts cell 2 at x = 220.
    grid.Object().AddComponent<LayoutGroup>(
        LayoutGroupDef{.kind = LayoutGroupKind::Grid, .spacing = {10, 10}, .cellSize = {100, 100}});
    std::vector<RectTransform*> cells;
    // The cells start at 1 by 1 to show that the grid gives them its own cell size.
    for (int i = 0; i < 5; ++i)
        cells.push_back(&w.Box("Cell" + std::to_string(i), {0, 0}, {1, 1}, &grid));
    test::StepFrames(w.world, 1);
    const glm::vec2 topLeft(grid.ScreenRect().min.x, grid.ScreenRect().Max().y);
    // Measures from the grid's top left corner with y upwards, so lower rows come out negative.
    auto cornerOf = [&](int i) {
        const UiRect r = cells[i]->ScreenRect();
        return glm::vec2(r.min.x, r.Max().y) - topLeft;
    };
    EXPECT_EQ(cornerOf(0), glm::vec2(0, 0));
    EXPECT_EQ(cornerOf(2), glm::vec2(220, 0));
    EXPECT_EQ(cornerOf(3), glm::vec2(0, -110)); // three fit across 330
    EXPECT_EQ(cells[4]->Size(), glm::vec2(100, 100));
}

TEST(RectMask, ClipsDrawingAndPointers) {
    UiWorld w;
    RectTransform& viewport = w.Box("Viewport", {0, 0}, {200, 200});
    viewport.Object().AddComponent<RectMask>();
    viewport.Object().GetComponent<Image>()->SetRaycastTarget(false);
    // The strip spans x = -200 to 800 and so covers the viewport, which ends at 100, and reaches
    // far beyond it on the right.
    RectTransform& strip = w.Box("Strip", {300, 0}, {1000, 100}, &viewport);
    test::StepFrames(w.world, 1);
    const UiDrawLayer& screen = w.ui.DrawList().screen;
    // The mask clips the children but not the viewport's own image, so the two differ in clipping
    // and cannot share a command.
    ASSERT_EQ(screen.commands.size(), 2u);
    EXPECT_FALSE(screen.commands[0].clipped);
    EXPECT_TRUE(screen.commands[1].clipped);
    const glm::vec2 corner = UiWorld::Pixel({-100, -100});
    // The clip rectangle is stored as its minimum corner followed by width and height, not as two
    // corners.
    EXPECT_EQ(screen.commands[1].clipRect, glm::vec4(corner, 200, 200));
    EXPECT_EQ(w.ui.Raycast(UiWorld::Pixel({50, 0})).object, &strip.Object());
    EXPECT_EQ(w.ui.Raycast(UiWorld::Pixel({150, 0})).object, nullptr); // strip, but clipped
}

} // namespace
} // namespace pombel
