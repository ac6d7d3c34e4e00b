/*
 * Builds the combo widget inside a holder and connects it to the component that drives it. A
 * stretched panel holds the number, a fixed word and a bar whose fill is clipped by a mask. The
 * widgets are made first because the counter, created last on an object of its own, is handed
 * references to them.
 */
#include "scenes/round/ComboDisplay.h"

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/game_state/ComboCounter.h"
#include "game/game_state/StatTracker.h"

namespace pombel {

namespace {

// The display's numbers, in canvas units inside the holder.
struct ComboDisplayData {
    float window = 3.0f; // seconds a slay keeps the combo going
    glm::vec4 panel{0.13f, 0.16f, 0.32f, 0.82f};
    int panelRadius = 36;
    glm::vec2 countPosition{-78.0f, 6.0f}; // from the middle
    glm::vec2 countSize{110.0f, 100.0f};
    float countFontSize = 92.0f;
    glm::vec4 gold{1.0f, 0.83f, 0.25f, 1.0f};
    glm::vec2 labelPosition{52.0f, 22.0f};
    glm::vec2 labelSize{160.0f, 50.0f};
    float labelFontSize = 44.0f;
    glm::vec4 white{1.0f};
    // With a width of 150 the bar starts at x = -23, exactly where the count's box, 110 wide
    // around -78, ends.
    glm::vec2 barPosition{52.0f, -26.0f};
    glm::vec2 barSize{150.0f, 18.0f};
    // Half the bar's height of 18, which makes its ends fully round.
    int barRadius = 9;
    glm::vec4 track{0.05f, 0.06f, 0.14f, 0.9f};
    glm::vec4 fill{0.42f, 0.92f, 0.46f, 1.0f};
};
const ComboDisplayData Data;

// Adds a centered text to the rect's own object and returns it, so that a caller can keep the ones
// that change.
Text& AddLabel(RectTransform& rect, const char* text, float size, glm::vec4 color) {
    return rect.Object().AddComponent<Text>(TextDef{.text = text,
                                                    .font = DefaultFont(rect.GetWorld()),
                                                    .fontSize = size,
                                                    .color = color,
                                                    .alignH = TextAlignH::Center,
                                                    .alignV = TextAlignV::Middle,
                                                    .raycastTarget = false});
}

// The rounded sprite is made for the given size, cut down to whole units, so pass the size the
// rect really has or the corners lose their shape.
Image& AddPanel(RectTransform& rect, glm::vec4 color, glm::vec2 size, int radius) {
    return rect.Object().AddComponent<Image>(
        ImageDef{.color = color,
                 .sprite = SpriteRegistry::RoundedRect(glm::ivec2(size), radius),
                 .raycastTarget = false});
}

} // namespace

ComboCounter& BuildComboDisplay(Scene& scene, RectTransform& holder) {
    World& world = scene.GetWorld();
    RectTransform& display = RectTransform::Create(world, "ComboDisplay", holder, {});
    display.Stretch();
    // The holder's size is read once, here, so it must be settled before this call; the sprite is
    // not remade if the holder is resized later.
    AddPanel(display, Data.panel, holder.Size(), Data.panelRadius);
    // Sits on the display's root so that it spans the panel, the number, the word and the bar
    // together.
    WidgetGroup& group = display.Object().AddComponent<WidgetGroup>();

    RectTransform& count = RectTransform::Create(
        world, "ComboCount", display,
        {.anchoredPosition = Data.countPosition, .sizeDelta = Data.countSize});
    Text& countText = AddLabel(count, "0", Data.countFontSize, Data.gold);
    RectTransform& label = RectTransform::Create(
        world, "ComboLabel", display,
        {.anchoredPosition = Data.labelPosition, .sizeDelta = Data.labelSize});
    AddLabel(label, "COMBO", Data.labelFontSize, Data.white);

    // The fill slides left out of its track as the window runs down.
    RectTransform& bar =
        RectTransform::Create(world, "ComboBar", display,
                              {.anchoredPosition = Data.barPosition, .sizeDelta = Data.barSize});
    AddPanel(bar, Data.track, Data.barSize, Data.barRadius);
    // Without the mask the fill would stay visible beside the track as it slides out.
    bar.Object().AddComponent<RectMask>();
    // A child of the bar, as the mask requires, with the track's size and center: the bar starts
    // full, and a shift of 150 units to the left hides it completely.
    RectTransform& fill =
        RectTransform::Create(world, "ComboTimer", bar, {.sizeDelta = Data.barSize});
    AddPanel(fill, Data.fill, Data.barSize, Data.barRadius);

    // Kept outside the display's own tree, so moving or hiding the widgets does not act on the
    // object that counts.
    ComboCounter& counter = scene.CreateObject("ComboCounter").AddComponent<ComboCounter>();
    counter.timeToReset = Data.window;
    counter.comboRectTransform = display;
    counter.comboTimer = fill;
    counter.comboCanvasGroup = group;
    // Only the number is handed over; the word beside it never changes, so its text is not kept.
    counter.comboTMP = countText;
    // Takes no references from the display and is not returned; it only has to exist in the scene.
    scene.CreateObject("StatTracker").AddComponent<StatTracker>();
    return counter;
}

} // namespace pombel
