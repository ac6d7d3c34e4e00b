/*
 * Builds the wardrobe screen under the canvas in one pass: the shared full-screen shell first,
 * then a row of tabs and the masked gear list inside the shell's content. Handles to the pieces
 * gather in one struct that goes back to the caller; nothing is kept here between calls.
 */
#include "game/menus/WardrobeView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

namespace pombel {

namespace {

constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
// Index of the tab that sits at x = 0. With five labels two tabs fall on each side, so it must
// follow any change in their count.
constexpr int MiddleTab = 2;

} // namespace

WardrobeView::Handles WardrobeView::Build(RectTransform& canvas, const MenuLook& look,
                                          const WardrobeDef& def) {
    Handles made;
    FullScreenView::Handles shell = FullScreenView::Build(canvas, look, def.screen);
    made.widgets = shell.widgets;
    made.back = shell.back;
    RectTransform& root = *shell.content;

    for (size_t i = 0; i < def.tabLabels.size(); ++i) {
        MenuButtonDef tab = def.tab;
        tab.name = std::string(def.tabLabels[i]) + " Tab";
        tab.label = def.tabLabels[i];
        // The index becomes a float before the subtraction, since unsigned arithmetic would wrap
        // below zero. At a spacing of 200 the tabs stand at -400, -200, 0, 200 and 400.
        const float x = (static_cast<float>(i) - MiddleTab) * def.tabSpacing;
        RectTransform& place = MenuWidgets::Rect(
            root, tab.name + " Place", MenuWidgets::At(TopCentre, {x, -def.tabsTop}, tab.size));
        // The place carries the tab's position in the row, so the button's own offset within it is
        // zero.
        MenuButton button = MenuWidgets::RaisedButton(
            place, look, tab, MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, tab.size));
        made.widgets.buttonRectTransforms.push_back(button.rect);
    }

    // Rests at y = -10 from the bottom edge.
    RectTransform& list = MenuWidgets::Rect(
        root, "Gear List", MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, def.listSize));
    MenuWidgets::Rounded(list, def.listSize, def.listRadius, def.listColor, true);
    list.Object().AddComponent<RectMask>();
    made.widgets.scrollViewRectTransform = list;
    RectTransform& cells = MenuWidgets::Rect(list, "Cells", {});
    cells.Stretch();
    cells.Object().AddComponent<LayoutGroup>(LayoutGroupDef{.kind = LayoutGroupKind::Grid,
                                                            .padding = {.left = def.listPadding,
                                                                        .right = def.listPadding,
                                                                        .top = def.listPadding,
                                                                        .bottom = def.listPadding},
                                                            .spacing = def.cellSpacing,
                                                            .cellSize = def.cell.size});
    // The grid above takes its cell size from the same def.cell, so the two agree.
    OwnedGearList& owned = cells.Object().AddComponent<OwnedGearList>();
    owned.def = def.cell;
    made.list = owned;
    return made;
}

} // namespace pombel
