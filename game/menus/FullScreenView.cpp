/*
 * Builds the shell a full screen starts from: a root filling the canvas, an optional framed sheet
 * with a title, and the back button. Callers put their own widgets into the returned content,
 * which is the area under the title when there is a sheet and the whole root otherwise.
 */
#include "game/menus/FullScreenView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"
#include "game/menus/MenuLayout.h"

namespace pombel {

namespace {

constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};

} // namespace

FullScreenView::Handles FullScreenView::Build(RectTransform& canvas, const MenuLook& look,
                                              const FullScreenDef& def) {
    Handles made;
    RectTransform& root = MenuWidgets::Fill(canvas, def.name);
    made.widgets.canvasGameobject = root.Object();
    made.widgets.canvasGroup = root.Object().AddComponent<WidgetGroup>();
    // Stands when there is no sheet; the sheet branch replaces it with the inset area.
    made.content = root;

    if (def.sheet) {
        // The background rests at y = 0 filling the screen; the sheet sits in it.
        RectTransform& background = MenuWidgets::Fill(root, "Background");
        made.widgets.backgroundRectTransform = background;
        RectTransform& rim = MenuWidgets::Rect(background, "Sheet", {});
        rim.Stretch({def.sheetSide, def.sheetBottom}, {def.sheetSide, def.sheetTop});
        // Repeats the margins of the Stretch above as a plain size, which the rounded shapes need;
        // change both together. For a Width of 1080 it is 1080 - 60 = 1020 wide.
        const glm::vec2 size{MenuLayout::Width - 2.0f * def.sheetSide,
                             MenuLayout::Height - def.sheetTop - def.sheetBottom};
        // Catches pointers, so nothing behind the sheet is pressed through it.
        MenuWidgets::Rounded(rim, size, def.sheetRadius, def.rimColor, true);
        RectTransform& face = MenuWidgets::Rect(rim, "Face", {});
        face.Stretch(glm::vec2(def.rim), glm::vec2(def.rim));
        // The face is smaller by the rim on each side and its radius shrinks by as much, 70 - 14 =
        // 56, so the rim keeps an even width around the corners.
        MenuWidgets::Frosted(face, size - glm::vec2(2.0f * def.rim), def.sheetRadius - def.rim,
                             def.sheetColor);
        RectTransform& title = MenuWidgets::Rect(
            face, "Title", MenuWidgets::At(TopCentre, {0.0f, 0.0f}, {size.x, def.titleHeight}));
        MenuWidgets::Label(title, look,
                           {.text = def.title, .size = def.titleSize, .color = def.titleColor});
        RectTransform& content = MenuWidgets::Rect(face, "Content", {});
        content.Stretch(glm::vec2(def.contentInset), {def.contentInset, def.titleHeight});
        made.content = content;
    }

    // Rests at x = -36 from the right edge; x = W is off the screen.
    made.back = MenuWidgets::RaisedButton(
        root, look, def.backButton,
        MenuWidgets::At(TopRight, {-def.sideMargin, -def.topMargin}, def.backButton.size));
    // The button hangs on the root and not on the background, so each can be moved without
    // carrying the other.
    made.widgets.backButtonRectTransform = made.back.rect;
    return made;
}

} // namespace pombel
