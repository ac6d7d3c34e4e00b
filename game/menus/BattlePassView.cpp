/*
 * Builds the battle pass screen on top of FullScreenView's shell and returns references through
 * which the menu can drive it. The shell supplies the root, its widget group and the back button;
 * this code adds a season label and a masked viewport holding the scrolling content. The
 * RewardStrip component sits on that content and receives its cell settings and look here.
 */
#include "game/menus/BattlePassView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace pombel {

namespace {

constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};

} // namespace

BattlePassView::Handles BattlePassView::Build(RectTransform& canvas, const MenuLook& look,
                                              const BattlePassDef& def) {
    Handles made;
    FullScreenView::Handles shell = FullScreenView::Build(canvas, look, def.screen);
    made.widgets = shell.widgets;
    made.back = shell.back;
    // With the default sheet = false this is the screen's root, so positions below are measured on
    // the full screen.
    RectTransform& root = *shell.content;

    // Rests at x = 0; x = -W is off the screen's left.
    RectTransform& label = MenuWidgets::Rect(
        root, "Days Left", MenuWidgets::At(TopCentre, {0.0f, -def.labelTop}, def.labelSize));
    // A corner radius of half the height gives round ends: 65 for the default height of 130.
    MenuWidgets::Rounded(label, def.labelSize, def.labelSize.y * 0.5f, def.labelColor);
    MenuWidgets::FillLabel(label, look, {.text = def.labelText, .size = def.labelTextSize});
    made.widgets.daysLeftRectTransform = label;

    RectTransform& strip = MenuWidgets::Rect(
        root, "Reward Strip", MenuWidgets::At(Centre, {0.0f, def.stripY}, def.stripSize));
    made.widgets.scrollViewRectTransform = strip;
    RectTransform& viewport = MenuWidgets::Fill(strip, "Viewport");
    MenuWidgets::Plain(viewport, def.stripColor, true);
    // Clips the content, which can grow wider than the strip.
    viewport.Object().AddComponent<RectMask>();
    // Cell i is at x = 300 i from the strip's left; the menu widens it.
    RectTransform& content = MenuWidgets::Rect(viewport, "Content", {});
    // Both anchors lie on the left edge, so the height follows the viewport while the width comes
    // from the size delta alone, zero for now.
    content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content.SetPivot(LeftMiddle);
    content.SetSizeDelta({0.0f, 0.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    made.content = content;
    RewardStrip& rewards = content.Object().AddComponent<RewardStrip>();
    rewards.def = def.cell;
    rewards.look = look;
    made.rewards = rewards;
    return made;
}

} // namespace pombel
