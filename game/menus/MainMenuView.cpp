/*
 * Builds the main menu and the currency counters from the numbers in their defs and returns
 * references to the parts that change later. Build lays out the level bar, settings button, name
 * plate, title and the row of five buttons under one root with a WidgetGroup. Buttons sit inside a
 * fixed place of their own, so code that moves one works from a simple resting position.
 * BuildCounters is independent of Build and hangs its row directly under the canvas it is given,
 * outside the menu root and its group.
 */
#include "game/menus/MainMenuView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/menus/MenuIcons.h"
#include "game/menus/MenuLayout.h"

namespace pombel {

namespace {

constexpr glm::vec2 TopLeft{0.0f, 1.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 Centre{0.5f, 0.5f};

void BuildLevelBar(RectTransform& root, const MenuLook& look, const MainMenuDef& def,
                   MainMenuWidgets& widgets) {
    // The bar starts at the screen's left edge and the side margin is applied to its contents, so
    // its resting x stays 0 however wide the margin is.
    RectTransform& bar = MenuWidgets::Rect(
        root, "Level Bar", MenuWidgets::At(TopLeft, {0.0f, -def.levelBarTop}, def.levelBarSize));
    widgets.levelBarRectTransform = bar;

    // The track begins under the badge: 36 + 150 - 24 = 162. The badge spans 36 to 186 and so
    // covers the track's first 24 units.
    const float trackLeft = def.sideMargin + def.badgeSize - def.trackOverlap;
    RectTransform& track = MenuWidgets::Rect(
        bar, "Track", MenuWidgets::At(LeftMiddle, {trackLeft, 0.0f}, def.trackSize));
    MenuWidgets::Frosted(track, def.trackSize, def.trackSize.y * 0.5f, def.trackColor);
    RectTransform& fillRect = MenuWidgets::Fill(track, "Fill");
    Image& fill =
        MenuWidgets::Rounded(fillRect, def.trackSize, def.trackSize.y * 0.5f, def.fillColor);
    fill.SetFill(ImageFill::Horizontal);
    Bar& slider = track.Object().AddComponent<Bar>();
    // The Bar drives the fill image through this pointer, so the image must live as long as the
    // Bar; both belong to the track's own subtree.
    slider.SetFillImage(&fill);
    widgets.levelSlider = slider;
    widgets.experienceTMP =
        MenuWidgets::FillLabel(track, look, {.text = "0/0", .size = def.experienceSize});

    // Made after the track so that it lies over the track's left end. Its pivot is the centre, so
    // x names its middle, 36 + 75 = 111, and scaling it would keep it in place.
    RectTransform& badge = MenuWidgets::Rect(
        bar, "Level Badge",
        MenuWidgets::At(LeftMiddle, Centre, {def.sideMargin + def.badgeSize * 0.5f, 0.0f},
                        glm::vec2(def.badgeSize)));
    MenuWidgets::Icon(badge, SpriteRegistry::Star, def.badgeColor);
    widgets.levelTMP = MenuWidgets::FillLabel(badge, look, {.text = "1", .size = def.levelSize});
}

// The slot holds the button's x in the row, and the button rests at (0, 0) inside it. A move can
// then start or end at zero without knowing which button it has.
MenuButton SideButton(RectTransform& row, const MenuLook& look, const MainMenuDef& def,
                      const MainMenuDef::Side& side, float x) {
    // A copy of the shared shape, so the name, label, icon and colours set below do not reach the
    // other side buttons.
    MenuButtonDef button = def.sideButton;
    button.name = side.name;
    button.label = side.label;
    button.icon = side.icon;
    button.faceColor = side.face;
    button.lipColor = side.lip;
    RectTransform& slot = MenuWidgets::Rect(row, std::string(side.name) + " Place",
                                            MenuWidgets::At(BottomCentre, {x, 0.0f}, button.size));
    return MenuWidgets::RaisedButton(slot, look, button,
                                     MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, button.size));
}

} // namespace

MainMenuView::Handles MainMenuView::Build(RectTransform& canvas, const MenuLook& look,
                                          const MainMenuDef& def) {
    Handles made;
    MainMenuWidgets& widgets = made.widgets;
    RectTransform& root = MenuWidgets::Fill(canvas, "Main Menu");
    widgets.canvasGameobject = root.Object();
    // The group sits on the root, so it acts on the whole menu at once.
    widgets.canvasGroup = root.Object().AddComponent<WidgetGroup>();

    BuildLevelBar(root, look, def, widgets);

    // Rests at x = -36 from the right edge; x = W puts it off the screen.
    RectTransform& settingsPlace = MenuWidgets::Rect(
        root, "Settings Place",
        MenuWidgets::At(TopRight, {0.0f, -def.topMargin}, def.settingsButton.size));
    // The place touches the screen's right edge and carries the top margin, which leaves the side
    // margin as the button's own x.
    made.settings = MenuWidgets::RaisedButton(
        settingsPlace, look, def.settingsButton,
        MenuWidgets::At(TopRight, {-def.sideMargin, 0.0f}, def.settingsButton.size));
    widgets.settingsButtonRectTransform = made.settings.rect;

    // With the defaults the plate runs from 380 to 476 below the top, which leaves 24 before the
    // title starts at 500.
    RectTransform& name = MenuWidgets::Rect(
        root, "Player Name", MenuWidgets::At(TopCentre, {0.0f, -def.nameTop}, def.nameSize));
    MenuWidgets::Frosted(name, def.nameSize, def.nameSize.y * 0.5f, def.nameColor);
    made.nameTMP = MenuWidgets::FillLabel(name, look, {.size = def.nameTextSize});

    RectTransform& title = MenuWidgets::Rect(
        root, "Title", MenuWidgets::At(TopCentre, {0.0f, -def.titleTop}, def.titleBox));
    MenuWidgets::Label(title, look,
                       {.text = def.title, .size = def.titleSize, .color = def.titleColor});

    // The row is as high as the PLAY button, 240, and the lower side buttons, 196, share its
    // bottom edge.
    RectTransform& row =
        MenuWidgets::Rect(root, "Main Buttons",
                          MenuWidgets::At(BottomCentre, {0.0f, def.rowBottom},
                                          {MenuLayout::Width, def.playButton.size.y}));
    // The middles lie at -420, -232, 0, 232 and 420. With half widths of 86 and 140 the inner pair
    // clears PLAY by 6 and the outer pair clears the inner by 16.
    made.arena = SideButton(row, look, def, def.arena, -def.sideButtonX);
    made.wardrobe = SideButton(row, look, def, def.wardrobe, -def.innerButtonX);
    RectTransform& playPlace = MenuWidgets::Rect(
        row, "Play Place", MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, def.playButton.size));
    made.play =
        MenuWidgets::RaisedButton(playPlace, look, def.playButton,
                                  MenuWidgets::At(BottomCentre, {0.0f, 0.0f}, def.playButton.size));
    made.battlePass = SideButton(row, look, def, def.battlePass, def.innerButtonX);
    made.shop = SideButton(row, look, def, def.shop, def.sideButtonX);
    // The rects are stored from left to right, and the settings button stays out of the list
    // because it has a field of its own.
    for (const MenuButton* button :
         {&made.arena, &made.wardrobe, &made.play, &made.battlePass, &made.shop})
        widgets.buttonRectTransforms.push_back(button->rect);
    return made;
}

MainMenuView::Counters MainMenuView::BuildCounters(RectTransform& canvas, const MenuLook& look,
                                                   const CurrencyDef& def) {
    Counters made;
    // Two pills and the gap between them: 2 * 300 + 24 = 624 wide.
    const glm::vec2 rowSize{def.pillSize.x * 2.0f + def.gap, def.pillSize.y};
    RectTransform& row = MenuWidgets::Rect(canvas, "Currencies",
                                           MenuWidgets::At(TopLeft, {def.left, -def.top}, rowSize));
    made.rect = row;
    // Makes one counter at `x` from the row's left edge and returns its amount label, so the
    // caller can keep the label and forget the rest.
    auto pill = [&](const char* name, float x, std::string_view icon) -> Ref<Text> {
        RectTransform& rect =
            MenuWidgets::Rect(row, name, MenuWidgets::At(TopLeft, {x, 0.0f}, def.pillSize));
        MenuWidgets::Frosted(rect, def.pillSize, def.pillSize.y * 0.5f, def.pillColor);
        // The icon is centred half a pill height in, at 55, which is the middle of the rounded
        // end. At 96 in a height of 110 it keeps 7 free on the left, above and below.
        RectTransform& iconRect =
            MenuWidgets::Rect(rect, "Icon",
                              MenuWidgets::At(LeftMiddle, Centre, {def.pillSize.y * 0.5f, 0.0f},
                                              glm::vec2(def.iconSize)));
        MenuWidgets::Icon(iconRect, icon);
        RectTransform& amount = MenuWidgets::Rect(rect, "Amount", {});
        // The amount starts one pill height in, past the icon, and stops 28 before the right end:
        // 300 - 110 - 28 leaves 162 for the digits.
        amount.Stretch({def.pillSize.y, 0.0f}, {def.amountRightInset, 0.0f});
        return MenuWidgets::Label(amount, look, {.text = "0", .size = def.amountSize});
    };
    made.gutosTMP = pill("Gutos", 0.0f, MenuIcons::Coin);
    // Starts at 300 + 24 = 324 and so ends at 624, the row's right edge.
    made.crownsTMP = pill("Crowns", def.pillSize.x + def.gap, MenuIcons::Crown);
    return made;
}

} // namespace pombel
