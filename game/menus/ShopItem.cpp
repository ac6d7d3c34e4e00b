/*
 * Fills one offer cell and switches it between its two faces, the price with a currency symbol or
 * the owned marker. Setup stores the offer and asks the wardrobe about ownership, then either
 * hands over to SetOwned or fills in the price, and both ways end in ShowIcon. Until the first
 * Setup the accessors answer with an empty id, Gutos and 0.
 */
#include "game/menus/ShopItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/ShopWardrobe.h"
#include "game/progression/ItemIcons.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/ShopItemSO.h"

namespace pombel {

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// ItemId returns a reference to this when no offer is set, so it has to outlive the call.
const std::string NoId;

} // namespace

const std::string& ShopItem::ItemId() const {
    return item ? item->id : NoId;
}

ShopItemPriceType ShopItem::ItemPriceType() const {
    return item ? item->type : ShopItemPriceType::Gutos;
}

int ShopItem::ItemPrice() const {
    return item ? item->amount : 0;
}

void ShopItem::Setup(const ShopItemSO& offer, ShopWardrobe& wardrobe) {
    item = &offer;
    // Ownership goes by itemId, the catalogue item, while ItemId() returns the offer's own id.
    if (wardrobe.IsItemUnlocked(offer.itemId)) {
        SetOwned();
        return;
    }
    SetActive(ownedGameobject, false);
    SetActive(priceGameobject, true);
    if (button) button->SetInteractable(true);
    ShowIcon();
    const bool crowns = offer.type == ShopItemPriceType::Crowns;
    SetActive(gutosGameobject, !crowns);
    SetActive(crownGameobject, crowns);
    if (amountTMP) amountTMP->SetText(std::to_string(offer.amount));
}

void ShopItem::SetOwned() {
    SetActive(ownedGameobject, true);
    SetActive(priceGameobject, false);
    if (button) button->SetInteractable(false);
    ShowIcon();
}

void ShopItem::ShowIcon() {
    if (!item || !itemImage) return;
    itemImage->Object().SetActive(true);
    itemImage->SetSprite(ItemIcons::SpriteName(item->icon));
    // Painted at its first showing where anything is drawn.
    if (const ResourceManager* catalogue = ResourceManager::Instance(GetWorld()))
        if (const Item* gear = catalogue->GetItem(item->itemId))
            ItemIcons::IconFor(GetWorld(), *gear);
}

} // namespace pombel
