#include "game/menus/ShopView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pombel {

ShopView::Handles ShopView::Build(RectTransform& canvas, const MenuLook& look, const ShopDef& def) {
    Handles made;
    FullScreenView::Handles shell = FullScreenView::Build(canvas, look, def.screen);
    made.widgets = shell.widgets;
    made.back = shell.back;
    // The offer list rests at y = 0 in the sheet's content area and moves on
    // its own (it leaves for the buy button).
    RectTransform& list = MenuWidgets::Fill(*shell.content, "Offers");
    MenuWidgets::Plain(list, glm::vec4(0.0f));
    RectTransform& panel = MenuWidgets::Fill(list, "Panel");
    MenuWidgets::Plain(panel, def.listColor);
    Text& empty =
        MenuWidgets::FillLabel(panel, look, {.text = def.emptyText, .size = def.emptyTextSize});
    empty.SetWrap(true);
    made.widgets.scrollViewRectTransform = list;
    made.list = list;
    return made;
}

} // namespace pombel
