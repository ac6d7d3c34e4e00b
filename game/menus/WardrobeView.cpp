/*
 * Builds the wardrobe screen: a row of category tabs above a masked grid of gear cells. The
 * full-screen shell comes first, and a SkinManager placed on its content receives the colours, the
 * cell template's name, the default tab and the grid's parent. Each tab carries a SelectCategory
 * that points back to that SkinManager. No cell is made here; the template is only registered
 * under its name, and the grid starts empty.
 */
#include "game/menus/WardrobeView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/PrefabRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/menus/MenuIcons.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ItemUI.h"
#include "game/progression/SelectCategory.h"
#include "game/progression/SkinManager.h"

namespace pombel {

namespace {

constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};
// The tab with this index sits at x = 0, with lower indexes to its left and higher ones to its
// right.
constexpr int MiddleTab = 2;

// A holder the grid lays out, the cell one level below it (the part that
// pulses), its rarity frame, icon and worn mark.
void BuildCell(SceneObject& root, const WardrobeCellDef& def) {
    // The grid sets the holder's place, so an animation has to move or scale the cell inside it,
    // or the two would compete for the same transform.
    RectTransform& holder = root.AddComponent<RectTransform>();
    holder.SetSizeDelta(def.size);
    RectTransform& cell = MenuWidgets::Fill(holder, "Cell");
    ItemUI& item = cell.Object().AddComponent<ItemUI>();
    item.parentRectTransform = cell;
    item.backgroundImage =
        MenuWidgets::Rounded(cell, def.size, def.radius, def.rarityColors[0], true);
    item.button = cell.Object().AddComponent<Button>();
    RectTransform& tile = MenuWidgets::Rect(cell, "Tile", {});
    // The inset on all four sides leaves the rarity colour behind it visible as a frame.
    tile.Stretch(glm::vec2(def.frame), glm::vec2(def.frame));
    // Size and radius shrink with the inset so that the corners stay parallel: a cell 200 wide
    // with radius 30 and frame 5 gets a tile 190 wide with radius 25.
    MenuWidgets::Rounded(tile, def.size - glm::vec2(2.0f * def.frame), def.radius - def.frame,
                         def.tileColor);
    RectTransform& icon = MenuWidgets::Rect(tile, "Icon", {});
    icon.Stretch(glm::vec2(def.iconInset), glm::vec2(def.iconInset));
    item.iconImage = MenuWidgets::Icon(icon, "");
    RectTransform& mark = MenuWidgets::Rect(
        cell, "Worn", MenuWidgets::At(TopRight, TopRight, def.markOffset, def.markSize));
    MenuWidgets::Icon(mark, SpriteRegistry::Circle, def.markColor);
    RectTransform& check = MenuWidgets::Fill(mark, "Check");
    MenuWidgets::Icon(check, MenuIcons::Check);
    // A new cell starts as not worn; the mark is shown through selectedGameobject.
    mark.Object().SetActive(false);
    item.selectedGameobject = mark.Object();
}

} // namespace

WardrobeView::Handles WardrobeView::Build(RectTransform& canvas, const MenuLook& look,
                                          const WardrobeDef& def) {
    Handles made;
    World& world = canvas.GetWorld();
    PrefabRegistry& prefabs = Prefabs(world);
    // The menu is built again after every round; the template stays.
    if (!prefabs.Has(CellTemplate)) {
        // Copied because the registered builder outlives this call and its def. The first build's
        // cell numbers therefore hold for as long as the template is registered.
        const WardrobeCellDef cell = def.cell;
        prefabs.Register(CellTemplate, [cell](SceneObject& root) { BuildCell(root, cell); });
    }

    FullScreenView::Handles shell = FullScreenView::Build(canvas, look, def.screen);
    made.widgets = shell.widgets;
    made.back = shell.back;
    RectTransform& root = *shell.content;
    // The wardrobe's own gate: off while a selection animates.
    WidgetGroup& gate = root.Object().AddComponent<WidgetGroup>();
    SkinManager& skins = root.Object().AddComponent<SkinManager>();
    skins.canvasGroup = gate;
    skins.itemIconPrefab = CellTemplate;
    // The order of rarityColors is fixed here: common to legendary at 0 to 4, then the default
    // colour at 5. BuildCell also starts each frame with entry 0.
    skins.commonColor = def.cell.rarityColors[0];
    skins.uncommonColor = def.cell.rarityColors[1];
    skins.rareColor = def.cell.rarityColors[2];
    skins.epicColor = def.cell.rarityColors[3];
    skins.legendaryColor = def.cell.rarityColors[4];
    skins.defaultColor = def.cell.rarityColors[5];
    skins.backgroundSelectedColor = def.tabSelectedColor;
    skins.backgroundDeselectedColor = def.tab.faceColor;
    made.skinManager = skins;

    // One index picks the label, the icon item, the position and the ItemSlot, so tabLabels and
    // tabIconItems must follow the order of ItemSlot, with an icon item for each label.
    for (size_t i = 0; i < def.tabLabels.size(); ++i) {
        MenuButtonDef tab = def.tab;
        tab.name = std::string(def.tabLabels[i]) + " Tab";
        tab.label = def.tabLabels[i];
        tab.icon = ItemIcons::SpriteName(def.tabIconItems[i]);
        skins.tabIconIds.emplace_back(def.tabIconItems[i]);
        // The cast comes before the subtraction because i is unsigned, and 0 - 2 would wrap to a
        // huge number. With a spacing of 100, tab 0 lands at -200 and tab 3 at 100.
        const float x = (static_cast<float>(i) - MiddleTab) * def.tabSpacing;
        RectTransform& place = MenuWidgets::Rect(
            root, tab.name + " Place", MenuWidgets::At(TopCentre, {x, -def.tabsTop}, tab.size));
        // The highlight, behind the button, shows while the tab is selected.
        const glm::vec2 ring = tab.size + glm::vec2(2.0f * def.tabHighlightRim);
        // The ring is two rims larger than the tab and sits one rim lower, which leaves an equal
        // rim on every side.
        RectTransform& highlight = MenuWidgets::Rect(
            place, "Highlight", MenuWidgets::At(BottomCentre, {0.0f, -def.tabHighlightRim}, ring));
        MenuWidgets::Rounded(highlight, ring, tab.radius + def.tabHighlightRim,
                             def.tabHighlightColor);
        highlight.Object().SetActive(false);
        MenuButton button = MenuWidgets::RaisedButton(
            place, look, tab, MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, tab.size));
        made.widgets.buttonRectTransforms.push_back(button.rect);

        SelectCategory& category = button.face->Object().AddComponent<SelectCategory>();
        // The loop index becomes the slot itself, so reordering the labels alone would make tabs
        // show the wrong gear.
        category.category = static_cast<ItemSlot>(i);
        category.yellowRectTransform = highlight;
        category.buttonRectTransform = button.rect;
        category.backgroundImage = button.face->Object().GetComponent<Image>();
        category.button = button.button;
        category.skinManager = skins;
        // The first tab is the selection the wardrobe starts from; with no labels it stays unset.
        if (i == 0) skins.defaultSelection = category;
        made.tabs.emplace_back(category);
    }

    // Rests at y = -10 from its place, which stands on the ad banner strip.
    RectTransform& place = MenuWidgets::Rect(
        root, "Gear List Place",
        MenuWidgets::At(BottomCentre, {0.0f, def.listBottom}, {def.listSize.x, 0.0f}));
    // The place has no height and only marks the bottom line; the list stands on it and carries
    // the full size.
    RectTransform& list = MenuWidgets::Rect(
        place, "Gear List", MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, def.listSize));
    MenuWidgets::Rounded(list, def.listSize, def.listRadius, def.listColor, true);
    // Cuts off cells that reach past the list's rectangle, since the grid can grow taller than the
    // list.
    list.Object().AddComponent<RectMask>();
    made.widgets.scrollViewRectTransform = list;
    RectTransform& cells = MenuWidgets::Rect(list, "Cells", {});
    cells.Stretch();
    // The grid's cell size must equal the size BuildCell used, because the frame and tile shapes
    // were made for exactly that size.
    cells.Object().AddComponent<LayoutGroup>(LayoutGroupDef{.kind = LayoutGroupKind::Grid,
                                                            .padding = {.left = def.listPadding,
                                                                        .right = def.listPadding,
                                                                        .top = def.listPadding,
                                                                        .bottom = def.listPadding},
                                                            .spacing = def.cellSpacing,
                                                            .cellSize = def.cell.size});
    skins.gearIconsParent = cells;
    return made;
}

} // namespace pombel
