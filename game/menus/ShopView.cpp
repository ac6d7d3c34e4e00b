/*
 * Builds the shop screen's widget tree from the measurements in ShopDef and wires its taps to the
 * Shop component it adds to the screen's root. Build works from top to bottom with a running
 * offset: a header, the featured pair, a second header, then the regular cells. After that come
 * the no-internet panel inside the sheet, and the buy area, its back button and the prompt
 * directly under the root. What later code has to move, fill or wire is returned in Handles, so
 * nothing needs to be searched for by name.
 */
#include "game/menus/ShopView.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuIcons.h"
#include "game/menus/Shop.h"
#include "game/menus/ShopItem.h"

namespace pombel {

namespace {

// Anchor and pivot points as fractions of a rectangle, with x running from left to right and y
// from bottom to top. Offsets that go down from a top anchor are therefore negative.
constexpr glm::vec2 Centre{0.5f, 0.5f};
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 TopRight{1.0f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};
constexpr glm::vec2 LeftMiddle{0.0f, 0.5f};

// A row's title on the left and its countdown on the right.
Ref<Text> Header(RectTransform& list, const MenuLook& look, const ShopDef& def,
                 const std::string& title, float top) {
    // The title doubles as the name of the row's object.
    RectTransform& row = MenuWidgets::Rect(list, title, {});
    row.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    row.SetPivot(TopCentre);
    row.SetAnchoredPosition({0.0f, -top});
    // The row is anchored across the full width of the list, so the x size is a correction to that
    // width. With a padding of 28 it is -56, which leaves 28 free on each side because the pivot
    // is in the middle.
    row.SetSizeDelta({-2.0f * def.listPadding, def.headerHeight});
    MenuWidgets::FillLabel(row, look,
                           {.text = title,
                            .size = def.headerSize,
                            .color = def.headerColor,
                            .alignH = TextAlignH::Left});
    // Both labels fill the same row and are kept apart by their alignment alone, so a long title
    // can run into the countdown. Only the countdown is returned, since it is the one that changes
    // later.
    return MenuWidgets::FillLabel(
        row, look,
        {.text = def.waitingCountdown, .size = def.countdownSize, .alignH = TextAlignH::Right});
}

// One offer cell, its top centre at `position` from the list's top centre.
ShopItem& Cell(RectTransform& list, const MenuLook& look, const ShopDef& def, glm::vec2 position,
               glm::vec2 size) {
    RectTransform& rect =
        MenuWidgets::Rect(list, "Offer", MenuWidgets::At(TopCentre, TopCentre, position, size));
    ShopItem& cell = rect.Object().AddComponent<ShopItem>();
    cell.backgroundImage = MenuWidgets::Rounded(rect, size, def.cellRadius, def.cellColor, true);
    Button& button = rect.Object().AddComponent<Button>();
    // Nothing to try on until an offer is set up in it.
    button.SetInteractable(false);
    cell.button = button;

    // The icon is a square sized by the cell's height, so the two kinds of cell get different
    // icons: 430 * 0.62 gives about 267 for a featured cell, and 300 * 0.62 gives 186 for a
    // regular one.
    const float iconSide = size.y * def.iconShare;
    RectTransform& icon = MenuWidgets::Rect(
        rect, "Icon", MenuWidgets::At(TopCentre, {0.0f, -def.gap}, glm::vec2(iconSide)));
    // The bag is a placeholder until ShopItem::ShowIcon puts the offer's sprite in this image.
    cell.itemImage = MenuWidgets::Icon(icon, MenuIcons::Bag);

    const glm::vec2 priceBox{size.x, def.priceHeight};
    RectTransform& price = MenuWidgets::Rect(
        rect, "Price", MenuWidgets::At(BottomCentre, {0.0f, def.gap * 0.5f}, priceBox));
    cell.priceGameobject = price.Object();
    const glm::vec2 symbol{def.currencyIconSize};
    // Measured from the left edge of the price box to the symbol's centre. For a cell 410 wide and
    // a symbol of 60 that is 205 - 132 = 73, left of the middle, so that symbol and amount
    // together look roughly centred.
    const float symbolX = size.x * 0.5f - def.currencyIconSize * 2.2f;
    RectTransform& gutos = MenuWidgets::Rect(
        price, "Gutos", MenuWidgets::At(LeftMiddle, Centre, {symbolX, 0.0f}, symbol));
    MenuWidgets::Icon(gutos, MenuIcons::Coin);
    cell.gutosGameobject = gutos.Object();
    RectTransform& crown = MenuWidgets::Rect(
        price, "Crown", MenuWidgets::At(LeftMiddle, Centre, {symbolX, 0.0f}, symbol));
    MenuWidgets::Icon(crown, MenuIcons::Crown);
    cell.crownGameobject = crown.Object();
    // Both symbols sit on the same spot, so one has to start hidden. ShopItem::Setup chooses
    // between them for each offer.
    crown.Object().SetActive(false);
    RectTransform& amount = MenuWidgets::Rect(price, "Amount", {});
    // The amount starts 0.7 of a symbol right of the symbol's centre. Half a symbol is covered by
    // the picture itself, so with a size of 60 the text begins at 73 + 42 = 115 and leaves a space
    // of 12.
    amount.Stretch({symbolX + def.currencyIconSize * 0.7f, 0.0f}, {0.0f, 0.0f});
    cell.amountTMP = MenuWidgets::Label(
        amount, look, {.text = "-", .size = def.priceSize, .alignH = TextAlignH::Left});

    // The owned marker takes exactly the place of the price. The two are therefore shown in turn,
    // and a new cell starts with the price side.
    RectTransform& owned = MenuWidgets::Rect(
        rect, "Owned", MenuWidgets::At(BottomCentre, {0.0f, def.gap * 0.5f}, priceBox));
    MenuWidgets::Label(owned, look,
                       {.text = def.ownedText, .size = def.priceSize, .color = def.ownedColor});
    cell.ownedGameobject = owned.Object();
    owned.Object().SetActive(false);
    return cell;
}

// The rings are separate rectangles so that each can turn at its own speed and direction. The
// waiting text hangs under the spinner and not under a ring, so it stays upright and is hidden
// together with them.
void BuildNoInternet(RectTransform& content, const MenuLook& look, const ShopDef& def,
                     ShopShellWidgets& shell) {
    RectTransform& panel = MenuWidgets::Fill(content, "No Internet");
    shell.noInternetRectTransform = panel;
    RectTransform& spinner = MenuWidgets::Fill(panel, "Spinner");
    shell.spinnerGameobject = spinner.Object();
    RectTransform& outer = MenuWidgets::Rect(
        spinner, "Outer", MenuWidgets::At(Centre, {0.0f, 0.0f}, glm::vec2(def.spinnerOuterSize)));
    MenuWidgets::Icon(outer, MenuIcons::Ring, def.spinnerOuterColor);
    shell.spinnerOuterRectTransform = outer;
    RectTransform& inner = MenuWidgets::Rect(
        spinner, "Inner", MenuWidgets::At(Centre, {0.0f, 0.0f}, glm::vec2(def.spinnerInnerSize)));
    MenuWidgets::Icon(inner, MenuIcons::Ring, def.spinnerInnerColor);
    shell.spinnerInnerRectTransform = inner;
    RectTransform& waiting =
        MenuWidgets::Rect(spinner, "Waiting",
                          MenuWidgets::At(Centre, {0.0f, def.waitingTextY},
                                          {def.promptSize.x, def.waitingTextSize * 1.4f}));
    MenuWidgets::Label(waiting, look, {.text = def.waitingText, .size = def.waitingTextSize});
}

// Returns the OK button without a listener; the caller gets it through Handles::ok.
MenuButton BuildPrompt(RectTransform& root, const MenuLook& look, const ShopDef& def,
                       ShopShellWidgets& shell) {
    RectTransform& prompt = MenuWidgets::Rect(
        root, "Internet Prompt", MenuWidgets::At(Centre, {0.0f, 0.0f}, def.promptSize));
    shell.noInternetPromptRectTransform = prompt;
    // Made before the face: it waits behind the panel until it slides out.
    MenuButton ok = MenuWidgets::RaisedButton(
        prompt, look, def.okButton, MenuWidgets::At(Centre, {0.0f, 0.0f}, def.okButton.size));
    shell.noInternetOkButtonRectTransform = ok.rect;
    RectTransform& rim = MenuWidgets::Fill(prompt, "Rim");
    MenuWidgets::Rounded(rim, def.promptSize, def.promptRadius, def.promptRimColor, true);
    RectTransform& face = MenuWidgets::Rect(rim, "Face", {});
    // The face is inset by the rim on all four sides. Its size and corner radius shrink to match,
    // so the rim keeps an even width: 860 by 500 with radius 70 and rim 14 becomes 832 by 472 with
    // radius 56.
    face.Stretch(glm::vec2(def.promptRim), glm::vec2(def.promptRim));
    MenuWidgets::Rounded(face, def.promptSize - glm::vec2(2.0f * def.promptRim),
                         def.promptRadius - def.promptRim, def.promptColor);
    RectTransform& title = MenuWidgets::Rect(
        face, "Title",
        MenuWidgets::At(TopCentre, {0.0f, -40.0f}, {def.promptSize.x, def.promptTitleSize * 1.4f}));
    MenuWidgets::Label(
        title, look,
        {.text = def.promptTitle, .size = def.promptTitleSize, .color = def.headerColor});
    RectTransform& message = MenuWidgets::Rect(face, "Message", {});
    // The upper inset leaves room for the title, whose box starts 40 below the top and is 1.4
    // times the text size high. With a title size of 80 the message begins 40 + 112 = 152 down.
    message.Stretch(glm::vec2(42.0f), {42.0f, 40.0f + def.promptTitleSize * 1.4f});
    MenuWidgets::Label(message, look, {.text = def.promptMessage, .size = def.promptMessageSize})
        .SetWrap(true);
    return ok;
}

} // namespace

ShopView::Handles ShopView::Build(RectTransform& canvas, const MenuLook& look, const ShopDef& def) {
    Handles made;
    FullScreenView::Handles screen = FullScreenView::Build(canvas, look, def.screen);
    made.widgets = screen.widgets;
    made.back = screen.back;
    // The Shop component goes on the screen's root object, which must carry a RectTransform
    // because the pointer is used unchecked.
    RectTransform& root = *screen.widgets.canvasGameobject->GetComponent<RectTransform>();
    Shop& shop = root.Object().AddComponent<Shop>();
    made.shop = shop;

    // The offer list rests at y = 0 in the sheet's content area and moves on
    // its own (it leaves for the buy button).
    RectTransform& list = MenuWidgets::Fill(*screen.content, "Offers");
    made.list = list;
    // The list also stands in for the scroll view of the common widget set, so code that knows
    // only ScreenWidgets moves this same rectangle.
    made.widgets.scrollViewRectTransform = list;
    MenuWidgets::Plain(MenuWidgets::Fill(list, "Panel"), def.listColor);

    // Distance from the list's top edge to the next row, growing downwards; it is negated when a
    // position is made from it. With the default sizes the first header is at 28, the featured
    // cells at 112, the second header at 586 and the first regular row at 670.
    float top = def.listPadding;
    shop.featuredTimeTMP = Header(list, look, def, def.featuredTitle, top);
    top += def.headerHeight;
    // Cells are placed by their top centre from the list's top centre.
    const float featuredX = 0.5f * (def.featuredCellSize.x + def.gap);
    // Half a cell plus half a gap from the middle. For 410 and 22 that is 216, so the inner edges
    // lie 11 to either side and the cells stand exactly one gap apart.
    const float regularX = 0.5f * (def.regularCellSize.x + def.gap);
    for (int i = 0; i < 2; ++i) {
        const float x = (i == 0 ? -1.0f : 1.0f) * featuredX;
        shop.featuredShopItems.push_back(Cell(list, look, def, {x, -top}, def.featuredCellSize));
    }
    top += def.featuredCellSize.y + 2.0f * def.gap;
    shop.regularTimeTMP = Header(list, look, def, def.regularTitle, top);
    top += def.headerHeight;
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row. Cell 3 goes to the right column
        // of the second row, at 670 + 322 = 992.
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * regularX;
        const float y = top + static_cast<float>(i / 2) * (def.regularCellSize.y + def.gap);
        shop.regularShopItems.push_back(Cell(list, look, def, {x, -y}, def.regularCellSize));
    }
    // The listeners keep their own copies of this Ref and of the cell's, not pointers into the
    // vectors, and a tap does nothing if either is empty by then.
    const Ref<Shop> logic(&shop);
    for (const Ref<ShopItem>& cell : shop.featuredShopItems) {
        cell->button->OnClick().AddListener([logic, cell] {
            if (logic && cell) logic->OnItemClick(*cell.Get());
        });
    }
    for (const Ref<ShopItem>& cell : shop.regularShopItems) {
        cell->button->OnClick().AddListener([logic, cell] {
            if (logic && cell) logic->OnItemClick(*cell.Get());
        });
    }

    BuildNoInternet(*screen.content, look, def, made.shell);

    // The buy button's area sits at the bottom of the screen, outside the sheet.
    RectTransform& buyArea = MenuWidgets::Rect(root, "Buy", {});
    buyArea.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    buyArea.SetPivot(BottomCentre);
    buyArea.SetSizeDelta({0.0f, def.buyAreaHeight});
    // The handle called buyButton is the whole area with the button inside it, so moving or hiding
    // it takes the price along. The tappable button itself is made.buy.
    made.shell.buyButton = buyArea;
    made.buy = MenuWidgets::RaisedButton(
        buyArea, look, def.buyButton,
        MenuWidgets::At(BottomCentre, {0.0f, def.buyButtonBottom}, def.buyButton.size));
    made.shell.buyTMP = made.buy.label;
    RectTransform& price =
        MenuWidgets::Rect(*made.buy.face, "Price",
                          MenuWidgets::At(Centre, {0.0f, def.buyPriceY},
                                          {def.buyButton.size.x, def.buyPriceSize * 1.3f}));
    const glm::vec2 symbol{def.currencyIconSize};
    RectTransform& gutos = MenuWidgets::Rect(
        price, "Gutos", MenuWidgets::At(Centre, {-def.buyButton.size.x * 0.18f, 0.0f}, symbol));
    MenuWidgets::Icon(gutos, MenuIcons::Coin);
    shop.buyGutosGameobject = gutos.Object();
    RectTransform& crown = MenuWidgets::Rect(
        price, "Crown", MenuWidgets::At(Centre, {-def.buyButton.size.x * 0.18f, 0.0f}, symbol));
    MenuWidgets::Icon(crown, MenuIcons::Crown);
    shop.buyCrownGameobject = crown.Object();
    RectTransform& amount = MenuWidgets::Rect(price, "Amount", {});
    // The same spacing as in the cells, but the symbol is placed from the middle here, so half the
    // width is added to get a left inset: 310 - 111.6 + 42 = 240.4 for a button 620 wide.
    amount.Stretch(
        {def.buyButton.size.x * 0.5f - def.buyButton.size.x * 0.18f + def.currencyIconSize * 0.7f,
         0.0f},
        {0.0f, 0.0f});
    shop.buyPriceAmount = MenuWidgets::Label(
        amount, look, {.text = "0", .size = def.buyPriceSize, .alignH = TextAlignH::Left});
    // Hangs under the root and not under the buy area, so the two have to be moved separately.
    made.buyBack = MenuWidgets::RaisedButton(
        root, look, def.screen.backButton,
        MenuWidgets::At(TopRight, TopRight, {-def.screen.sideMargin, -def.screen.topMargin},
                        def.screen.backButton.size));
    made.shell.buyBackButton = made.buyBack.rect;

    made.ok = BuildPrompt(root, look, def, made.shell);

    if (made.buy.button)
        made.buy.button->OnClick().AddListener([logic] {
            if (logic) logic->OnItemBuy();
        });
    if (made.buyBack.button)
        made.buyBack.button->OnClick().AddListener([logic] {
            if (logic) logic->OnBack();
        });
    return made;
}

} // namespace pombel
