#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/TimeServiceClient.h"

namespace pombel {

class SceneObject;
class ShopItem;
class ShopWardrobe;
class Text;
class World;
struct ShopItemSO;
struct ShopRotation;

// The shop screen's logic: two rows of offers that rotate by the time
// service's clock (featured every 48 h, regular every 24 h, counted in whole
// periods from the first day the service answered, "FirstAppOpenTicks"),
// their countdowns, the try-on of a tapped offer and buying it for Gutos or
// Crowns. The sets are chosen once per life of the component; later answers
// only refresh the countdowns. One request is in flight at a time and
// failures wait longer each time (TimeServiceClient); until an answer comes
// the rows keep the look they were built with.
class Shop : public Component {
public:
    static constexpr int64_t FeaturedPeriodHours = 48;
    static constexpr int64_t RegularPeriodHours = 24;

    std::vector<Ref<ShopItem>> featuredShopItems;
    std::vector<Ref<ShopItem>> regularShopItems;
    // Empty at Awake: taken from the catalogue's rotation (shop.json).
    std::vector<std::string> featuredItemIds;
    std::vector<std::string> regularItemIds;
    Ref<Text> featuredTimeTMP{};
    Ref<Text> regularTimeTMP{};
    Ref<SceneObject> buyCrownGameobject{};
    Ref<SceneObject> buyGutosGameobject{};
    Ref<Text> buyPriceAmount{};

    float timeLeftToUpdate = 0.0f; // seconds
    int32_t featuredSetIndex = -1;
    int32_t regularSetIndex = -1;
    Ref<ShopItem> selectedItem{};

    // Set before the first frame to replace the device's zone (tests).
    TimeServiceClient::ZoneOffset zoneOffset{};

    // The menu scene's shop, or null.
    static Shop* Instance(World& world);

    Shop();
    ~Shop() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void UpdateTexts();
    void OnItemClick(ShopItem& item);
    void OnBack();
    void OnItemBuy();

    // An answer of the time service, as the device's local date-time ticks.
    void ApplyTime(int64_t localTicks);
    const TimeServiceClient* TimeClient() const { return timeClient.get(); }
    // The wardrobe the shop tries offers on and unlocks them in; unless one
    // is set, the world's own (ShopWardrobe::Of).
    void SetWardrobe(std::unique_ptr<ShopWardrobe> value);
    ShopWardrobe& Wardrobe();

private:
    // Fills `cells` from set `setIndex` of `ids` (stride = the cell count),
    // or leaves them as they are when the set lies outside the list or names
    // an unknown offer.
    void FillRow(const char* row, std::vector<Ref<ShopItem>>& cells,
                 const std::vector<std::string>& ids, int32_t setIndex);
    const ShopItemSO* SelectedOffer(const char* operation);
    // Whether the offer's item can become owned: the catalogue knows it and
    // the wardrobe does not own it yet. Logs why not.
    bool CanSell(const ShopItemSO& offer);

    std::unique_ptr<TimeServiceClient> timeClient;
    std::unique_ptr<ShopWardrobe> wardrobe;
};

} // namespace pombel
