/*
 * Builds the loading screen from a LoadingDef: a background, a ball inside two rings, a text
 * plate, a count and a cancel button. Parts that change while loading are stored in
 * LoadingWidgets, and the cancel button is also returned whole so the caller can wire it. The text
 * and count labels start without text, and nothing here animates or updates them.
 */
#include "game/menus/LoadingView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/menus/MenuIcons.h"

namespace pombel {

namespace {

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};

} // namespace

LoadingView::Handles LoadingView::Build(RectTransform& canvas, const MenuLook& look,
                                        const LoadingDef& def) {
    Handles made;
    // Refers into the returned struct, so filling it fills the result.
    LoadingWidgets& widgets = made.widgets;
    RectTransform& root = MenuWidgets::Fill(canvas, "Loading");
    widgets.canvasGameobject = root.Object();
    widgets.canvasGroup = root.Object().AddComponent<WidgetGroup>();
    MenuWidgets::Plain(MenuWidgets::Fill(root, "Background"), def.backgroundColor, true);

    // The ball and both rings share one centre. Their default diameters of 120, 280 and 420 nest
    // them, and the ball gets no handle because only the rings are exposed.
    RectTransform& ball = MenuWidgets::Rect(
        root, "Ball", MenuWidgets::At(Centre, {0.0f, def.ringsY}, glm::vec2(def.ballSize)));
    MenuWidgets::Icon(ball, SpriteRegistry::Circle, def.ballColor);
    RectTransform& outer = MenuWidgets::Rect(
        root, "Outer Ring",
        MenuWidgets::At(Centre, {0.0f, def.ringsY}, glm::vec2(def.outerRingSize)));
    MenuWidgets::Icon(outer, MenuIcons::Ring, def.outerRingColor);
    widgets.outerImageRectTransform = outer;
    RectTransform& inner = MenuWidgets::Rect(
        root, "Inner Ring",
        MenuWidgets::At(Centre, {0.0f, def.ringsY}, glm::vec2(def.innerRingSize)));
    MenuWidgets::Icon(inner, MenuIcons::Ring, def.innerRingColor);
    widgets.innerImageRectTransform = inner;

    // The plate grows with its text (the longer one is laid out at once).
    RectTransform& plate = MenuWidgets::Rect(
        root, "Text", MenuWidgets::At(Centre, {0.0f, def.textY}, glm::vec2(def.textSize)));
    // The padding is given per side: the default 48 by 24 adds 96 to the plate's width and 48 to
    // its height.
    plate.Object().AddComponent<ContentSizeFitter>(
        ContentSizeFitterDef{.padding = {.left = def.textPadding.x,
                                         .right = def.textPadding.x,
                                         .top = def.textPadding.y,
                                         .bottom = def.textPadding.y}});
    MenuWidgets::Plain(plate, def.plateColor);
    widgets.textGameobject = plate.Object();
    RectTransform& text = MenuWidgets::Rect(plate, "Text Label", {});
    // The label needs its own fitter: it takes the size of its text first, and the plate then fits
    // round the label.
    text.Object().AddComponent<ContentSizeFitter>();
    widgets.textTMP = MenuWidgets::Label(text, look, {.size = def.textSize});

    RectTransform& count =
        MenuWidgets::Rect(root, "Count", MenuWidgets::At(Centre, {0.0f, def.countY}, def.countBox));
    widgets.countTMP =
        MenuWidgets::Label(count, look, {.size = def.countSize, .color = def.countColor});

    // The place holds the distance from the screen's bottom and the button sits at zero inside it.
    // Code that moves the button can therefore return it to y = 0 without knowing cancelBottom.
    RectTransform& place = MenuWidgets::Rect(
        root, "Cancel Place",
        MenuWidgets::At(BottomCentre, {0.0f, def.cancelBottom}, def.cancelButton.size));
    made.cancel = MenuWidgets::RaisedButton(
        place, look, def.cancelButton,
        MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, def.cancelButton.size));
    // This is the button's own rect, not the place around it.
    widgets.cancelButtonRectTransform = made.cancel.rect;
    return made;
}

} // namespace pombel
