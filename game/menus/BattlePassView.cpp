/*
 * Builds the battle pass screen on top of the FullScreenView shell: a label with title and
 * countdown, then a strip whose viewport holds the scrolling content. The reward cells are not
 * made here; the BattlePass component added at the end creates them in its Awake from the content,
 * look and cell settings handed to it. The returned handles give the menu the parts it moves and
 * the component itself.
 */
#include "game/menus/BattlePassView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/menus/BattlePass.h"

namespace pombel {

namespace {

constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};

} // namespace

BattlePassView::Handles BattlePassView::Build(RectTransform& canvas, const MenuLook& look,
                                              const BattlePassDef& def) {
    Handles made;
    FullScreenView::Handles shell = FullScreenView::Build(canvas, look, def.screen);
    made.widgets = shell.widgets;
    made.back = shell.back;
    RectTransform& root = *shell.content;

    // Rests at x = 0; x = -W is off the screen's left.
    RectTransform& label = MenuWidgets::Rect(
        root, "Days Left", MenuWidgets::At(TopCentre, {0.0f, -def.labelTop}, def.labelSize));
    MenuWidgets::Rounded(label, def.labelSize, def.labelSize.y * 0.3f, def.labelColor);
    RectTransform& title = MenuWidgets::Rect(
        label, "Title",
        MenuWidgets::At(TopCentre, {0.0f, 0.0f}, {def.labelSize.x, def.titleHeight}));
    MenuWidgets::Label(title, look, {.text = def.labelText, .size = def.labelTextSize});
    // The countdown gets the height the title leaves in the label: 190 - 110 = 80 by default.
    RectTransform& days =
        MenuWidgets::Rect(label, "Countdown",
                          MenuWidgets::At(BottomCentre, {0.0f, 0.0f},
                                          {def.labelSize.x, def.labelSize.y - def.titleHeight}));
    Text& daysText = MenuWidgets::Label(
        days, look, {.text = "", .size = def.daysTextSize, .color = def.daysColor});
    made.widgets.daysLeftRectTransform = label;

    // Anchored at a share of the height: on a screen 2000 high, 0.22 puts the strip's centre at
    // 440 and, being 440 tall, its lower edge at 220.
    RectTransform& strip = MenuWidgets::Rect(
        root, "Reward Strip",
        MenuWidgets::At({0.5f, def.stripRestHeight}, Centre, {0.0f, 0.0f}, def.stripSize));
    made.widgets.scrollViewRectTransform = strip;
    // The strip's own gate: off while a selection animates.
    WidgetGroup& gate = strip.Object().AddComponent<WidgetGroup>();
    RectTransform& viewport = MenuWidgets::Fill(strip, "Viewport");
    MenuWidgets::Plain(viewport, def.stripColor, true);
    viewport.Object().AddComponent<RectMask>();
    // Cell i is at x = spacing (i + 0.5) from the content's left; the menu widens it.
    RectTransform& content = MenuWidgets::Rect(viewport, "Content", {});
    // Pinned to the viewport's left edge with its pivot there too, because BattlePass::ContentX
    // measures cell centres from that edge.
    content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content.SetPivot(LeftMiddle);
    content.SetSizeDelta({0.0f, 0.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    made.content = content;

    // Awake reads the fields set below, so they must be in place before it runs. The menu and the
    // season's end are not set here and are needed by then as well.
    BattlePass& pass = root.Object().AddComponent<BattlePass>();
    pass.canvasGroup = gate;
    pass.content = content;
    pass.daysLeftTMP = daysText;
    pass.cellDef = def.cell;
    pass.look = look;
    // Cells and lines take these four colors from the component's own fields, not from cellDef.
    pass.backgroundUnlockedColor = def.cell.unlockedColor;
    pass.backgroundLockedColor = def.cell.lockedColor;
    pass.lineUnlockedColor = def.cell.lineUnlockedColor;
    pass.lineLockedColor = def.cell.lineLockedColor;
    made.battlePass = pass;
    return made;
}

} // namespace pombel
