/*
 * Answers purchases with a store sheet drawn over the game. `Purchase` builds the sheet on first
 * use, remembers the product in `open`, fills in title and price and shows it; a press of either
 * button empties `open`, hides the sheet and raises one outcome into the base class's queue, where
 * the game later collects it. `open` is the only state that says a purchase is running, so it must
 * be emptied before another can start. The sheet is hidden between purchases, not torn down, and
 * goes when the provider is destroyed.
 */
#include "game/services/LocalStoreProvider.h"

#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uirender/SpriteRegistry.h"
#include "game/services/CoinPacks.h"

namespace pombel {

namespace {

constexpr const char* CanvasName = "Local Store";
constexpr glm::vec2 TopCentre{0.5f, 1.0f};
constexpr glm::vec2 BottomCentre{0.5f, 0.0f};

// "12500 Gutos" for a pack, the id itself for anything else.
std::string TitleOf(const PurchaseProduct& product) {
    if (const CoinPack* pack = CoinPacks::Find(product.id))
        return std::to_string(pack->gutos) + " Gutos";
    return product.id;
}

} // namespace

LocalStoreProvider::LocalStoreProvider(World& world, LocalStoreLook look)
    : world(world), look(std::move(look)) {}

// Gone with the provider: its buttons stop calling it at once, the canvas
// goes at the end of the frame.
LocalStoreProvider::~LocalStoreProvider() {
    // The listeners hold a plain `this`, while the buttons can outlive the provider until the
    // frame ends, so they are cut off before the canvas is destroyed.
    for (const Ref<Button>& button : buttons)
        if (button) button->OnClick().RemoveAllListeners();
    if (SceneObject* root = canvas.Get()) {
        root->SetActive(false);
        root->Destroy();
    }
}

// A product asked for while the sheet is up gets its own failure, and the purchase already on the
// sheet carries on untouched. The sheet is built before the texts are set because `title` and
// `price` refer to nothing until then.
void LocalStoreProvider::Purchase(const PurchaseProduct& product) {
    if (open) {
        RaiseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    Build();
    open = product;
    if (title) title->SetText(TitleOf(product));
    // The amount is not padded to two decimals: 2.5 in EUR reads "2.5 EUR".
    if (price) price->SetText(PriceText(product.localizedPrice) + " " + product.isoCurrencyCode);
    Show(true);
}

// Does nothing when no purchase is open, so a second press on the same sheet cannot raise a second
// payment. Moving the product out leaves the optional engaged, hence the explicit reset.
void LocalStoreProvider::PressBuy() {
    if (!open) return;
    PurchaseProduct paid = std::move(*open);
    open.reset();
    Show(false);
    RaisePaid(std::move(paid));
}

// Mirrors `PressBuy`, ending in a failure that carries the cancelled product.
void LocalStoreProvider::PressCancel() {
    if (!open) return;
    PurchaseProduct cancelled = std::move(*open);
    open.reset();
    Show(false);
    RaiseFailed(std::move(cancelled), PurchaseFailureReason::UserCancelled);
}

void LocalStoreProvider::Show(bool shown) {
    if (backdrop) backdrop->SetActive(shown);
}

// Runs in full only while there is no canvas; later purchases reuse the same objects and change
// just the title and price.
void LocalStoreProvider::Build() {
    if (canvas) return;
    World::BuildScope build(world);
    const std::shared_ptr<Font> font = DefaultFont(world);
    SceneObject& root = world.CreateObject(world.Scenes().SurvivorScene(), CanvasName);
    CanvasDef def;
    def.sortOrder = look.sortOrder;
    root.AddComponent<Canvas>(def);
    RectTransform& rect = root.AddComponent<RectTransform>();
    canvas = Ref<SceneObject>(root);

    // Adds a centred text to an existing rectangle. Texts are not raycast targets, so a button's
    // caption does not take the tap meant for the button.
    auto label = [&](RectTransform& at, const std::string& text, float size, glm::vec4 color) {
        return Ref<Text>(&at.Object().AddComponent<Text>(TextDef{.text = text,
                                                                 .font = font,
                                                                 .fontSize = size,
                                                                 .color = color,
                                                                 .alignH = TextAlignH::Center,
                                                                 .alignV = TextAlignV::Middle,
                                                                 .raycastTarget = false}));
    };
    // Makes a full-width strip whose upper edge lies `top` units below the parent's. With the
    // default look the title starts at 140 and is 1.2 * 72 = 86.4 high, so it ends at 226.4, clear
    // of the price at 250. `std::ref` is needed because a lambda with a deduced return type would
    // otherwise return a copy of the RectTransform.
    auto row = [&](RectTransform& parent, const char* name, float top, float height) {
        return std::ref(RectTransform::Create(world, name, parent,
                                              {.anchorMin = {0.0f, 1.0f},
                                               .anchorMax = {1.0f, 1.0f},
                                               .pivot = TopCentre,
                                               .anchoredPosition = {0.0f, -top},
                                               .sizeDelta = {0.0f, height}}));
    };

    RectTransform& shade = RectTransform::Create(world, "Backdrop", rect);
    shade.Stretch();
    // Catches every tap: the game under the sheet waits for the answer.
    shade.Object().AddComponent<Image>(ImageDef{.color = look.backdrop, .raycastTarget = true});
    // The sheet hangs under the backdrop, so switching this one object shows or hides everything.
    backdrop = Ref<SceneObject>(shade.Object());

    RectTransform& sheet = RectTransform::Create(world, "Sheet", shade,
                                                 {.anchorMin = {0.5f, 0.0f},
                                                  .anchorMax = {0.5f, 0.0f},
                                                  .pivot = BottomCentre,
                                                  .anchoredPosition = {0.0f, look.sheetBottom},
                                                  .sizeDelta = look.sheetSize});
    sheet.Object().AddComponent<Image>(
        ImageDef{.color = look.sheet,
                 .sprite = SpriteRegistry::RoundedRect(glm::ivec2(look.sheetSize),
                                                       static_cast<int>(look.radius))});
    // The heading's reference is dropped because its text does not change after this, unlike the
    // two below.
    label(row(sheet, "Heading", look.headingTop, 1.2f * look.headingSize), look.heading,
          look.headingSize, look.cancel);
    title = label(row(sheet, "Title", look.titleTop, 1.2f * look.titleSize), "", look.titleSize,
                  look.ink);
    price = label(row(sheet, "Price", look.priceTop, 1.2f * look.priceSize), "", look.priceSize,
                  look.ink);

    // Buttons are placed by their centre, `x` units from the sheet's middle. By default they are
    // 400 wide at -230 and 230, so they cover -430 to -30 and 30 to 430, leaving a gap of 60
    // between them and 70 to each edge of the sheet. A corner radius of half the height (140 / 2 =
    // 70) makes the ends round.
    auto button = [&](const char* name, float x, glm::vec4 color, const std::string& text,
                      void (LocalStoreProvider::*press)()) {
        RectTransform& made = RectTransform::Create(world, name, sheet,
                                                    {.anchorMin = {0.5f, 0.0f},
                                                     .anchorMax = {0.5f, 0.0f},
                                                     .pivot = BottomCentre,
                                                     .anchoredPosition = {x, look.buttonBottom},
                                                     .sizeDelta = look.buttonSize});
        made.Object().AddComponent<Image>(
            ImageDef{.color = color,
                     .sprite = SpriteRegistry::RoundedRect(glm::ivec2(look.buttonSize),
                                                           static_cast<int>(look.buttonSize.y / 2)),
                     .raycastTarget = true});
        Button& tap = made.Object().AddComponent<Button>();
        // Captures by value: the listener runs long after this function's locals are gone.
        tap.OnClick().AddListener([this, press] { (this->*press)(); });
        buttons.push_back(Ref<Button>(&tap));
        RectTransform& caption = RectTransform::Create(world, "Label", made);
        caption.Stretch();
        label(caption, text, look.buttonTextSize, look.white);
    };
    button("Cancel", -look.buttonX, look.cancel, look.cancelLabel,
           &LocalStoreProvider::PressCancel);
    button("Buy", look.buttonX, look.buy, look.buyLabel, &LocalStoreProvider::PressBuy);
    // Starts hidden; `Purchase` shows it once the texts are filled in.
    shade.Object().SetActive(false);
}

} // namespace pombel
