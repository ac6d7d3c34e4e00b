#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/CatalogueEnums.h"

namespace pombel {

class Button;
class Image;
class SceneObject;
class ShopWardrobe;
class Text;
struct ShopItemSO;

// One offer cell of the shop: the offer's icon, and either its price with
// the currency's symbol or the owned marker. Tapping it calls the shop's
// OnItemClick with this cell (wired by the shop's Build).
class ShopItem : public Component {
public:
    Ref<SceneObject> ownedGameobject{};
    Ref<SceneObject> priceGameobject{};
    Ref<SceneObject> crownGameobject{};
    Ref<SceneObject> gutosGameobject{};
    Ref<Text> amountTMP{};
    Ref<Image> itemImage{};
    Ref<Image> backgroundImage{};
    Ref<Button> button{};
    const ShopItemSO* item = nullptr; // the offer shown; records live as long as the catalogue

    const std::string& ItemId() const;
    ShopItemPriceType ItemPriceType() const;
    int ItemPrice() const;

    void Setup(const ShopItemSO& offer, ShopWardrobe& wardrobe);
    void SetOwned();

private:
    void ShowIcon();
};

} // namespace pombel
