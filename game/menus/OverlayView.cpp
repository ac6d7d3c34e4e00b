/*
 * Builds an overlay's object tree under the canvas and hands back the parts that are moved or
 * filled later. The background comes first, then the panel, which holds the buttons, the rim and,
 * inside the rim, the face with its title and message. The buttons are children of the panel, so
 * they travel with it and their y is measured from its middle. Nothing is placed open or closed
 * here.
 */
#include "game/menus/OverlayView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace pombel {

namespace {

constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};

} // namespace

OverlayView::Handles OverlayView::Build(RectTransform& canvas, const MenuLook& look,
                                        const OverlayDef& def) {
    Handles made;
    RectTransform& root = MenuWidgets::Fill(canvas, def.name);
    made.widgets.canvasGameobject = root.Object();
    made.widgets.canvasGroup = root.Object().AddComponent<WidgetGroup>();
    // Dims the menu and keeps pointers from reaching it.
    made.widgets.backgroundImage =
        MenuWidgets::Plain(MenuWidgets::Fill(root, "Background"), def.backgroundColor, true);

    RectTransform& panel =
        MenuWidgets::Rect(root, "Panel", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.panelSize));
    made.widgets.panelRectTransform = panel;
    // Made before the face, so they are drawn behind it while they rest at y = 0.
    for (const OverlayDef::Slot& slot : def.buttons) {
        MenuButton button = MenuWidgets::RaisedButton(
            panel, look, slot.button, MenuWidgets::At(Centre, {slot.x, 0.0f}, slot.button.size));
        // Both lists follow the order of def.buttons, so one index finds the same button in each.
        made.widgets.buttonRectTransforms.push_back(button.rect);
        made.buttons.push_back(button);
    }
    RectTransform& rim = MenuWidgets::Fill(panel, "Rim");
    MenuWidgets::Rounded(rim, def.panelSize, def.radius, def.rimColor, true);
    RectTransform& face = MenuWidgets::Rect(rim, "Face", {});
    // With the default 860 x 600 panel and a rim of 14 the face is 832 x 572, and its radius drops
    // from 70 to 56 so its corners stay concentric with the rim's.
    face.Stretch(glm::vec2(def.rim), glm::vec2(def.rim));
    MenuWidgets::Frosted(face, def.panelSize - glm::vec2(2.0f * def.rim), def.radius - def.rim,
                         def.panelColor);
    made.face = face;
    RectTransform& title = MenuWidgets::Rect(
        face, "Title",
        MenuWidgets::At(TopCentre, {0.0f, -def.titleTop}, {def.panelSize.x, def.titleHeight}));
    MenuWidgets::Label(title, look,
                       {.text = def.title, .size = def.titleSize, .color = def.titleColor});
    // With no message text the handle stays unset, so check it before use.
    if (!def.message.empty()) {
        RectTransform& message = MenuWidgets::Rect(face, "Message", {});
        // The top inset clears the title: 40 + 112 = 152 by default, against 42 on the other
        // sides.
        message.Stretch(glm::vec2(def.messageInset),
                        {def.messageInset, def.titleTop + def.titleHeight});
        Text& text =
            MenuWidgets::Label(message, look, {.text = def.message, .size = def.messageSize});
        text.SetWrap(true);
        made.message = text;
    }
    return made;
}

} // namespace pombel
