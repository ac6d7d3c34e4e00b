/*
 * Rotates two rows of offers by a network clock, and runs the try-on and purchase of the offer a
 * player taps. Update asks for the time once its wait has run out; the answer reaches ApplyTime,
 * which works out both set indices from the saved first day, writes the countdowns and fills each
 * row once. OnItemClick stores the tapped cell in selectedItem, and OnBack and OnItemBuy act on
 * that cell, so a tap has to come before either. Buying checks ownership and balance, puts payment
 * and item into one store batch, then reports and updates the screen.
 */
#include "game/menus/Shop.h"

#include <charconv>
#include <utility>

#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/Platform.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"
#include "game/common/SoundCues.h"
#include "game/game_state/GameManager.h"
#include "game/game_state/SoundManager.h"
#include "game/menus/ShopItem.h"
#include "game/menus/ShopWardrobe.h"
#include "game/menus/UIManager.h"
#include "game/progression/ResourceManager.h"
#include "game/progression/ShopClock.h"
#include "game/progression/ShopItemSO.h"
#include "game/progression/ShopRotation.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace pombel {

namespace {

constexpr float BuyCountSeconds = 0.5f;

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Accepts the text only if all of it is one non-negative number: "12x" stops short of `end`, "-5"
// fails the sign check, and an empty or overflowing text fails too. `ticks` may already be written
// when this returns false, so read it only on true.
bool ReadTicks(const std::string& text, int64_t& ticks) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, ticks);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && ticks >= 0;
}

} // namespace

Shop::Shop() = default;
Shop::~Shop() = default;

Shop* Shop::Instance(World& world) {
    return InstanceOf<Shop>(world);
}

// Registers the shop for Instance and takes the catalogue's rotation for a list that is still
// empty, so ids set before Awake are kept.
void Shop::Awake() {
    Instances(GetWorld()).Set(*this);
    if (const ResourceManager* catalogue = ResourceManager::Instance(GetWorld())) {
        if (featuredItemIds.empty()) featuredItemIds = catalogue->shopRotation.featuredItemIds;
        if (regularItemIds.empty()) regularItemIds = catalogue->shopRotation.regularItemIds;
    }
}

void Shop::OnEnable() {
    UpdateTexts();
}

void Shop::OnDisable() {
    if (timeClient) timeClient->Stop();
}

void Shop::Update() {
    World& world = GetWorld();
    // The wait starts at 0 and only ApplyTime raises it, so UpdateTexts runs each frame until an
    // answer has been applied.
    if (timeLeftToUpdate <= 0.0f) {
        UpdateTexts();
    } else {
        timeLeftToUpdate -= world.time.deltaTime;
    }
    if (timeClient) timeClient->Update(world.time.unscaledDeltaTime);
}

void Shop::SetWardrobe(std::unique_ptr<ShopWardrobe> value) {
    wardrobe = std::move(value);
}

ShopWardrobe& Shop::Wardrobe() {
    if (!wardrobe) wardrobe = ShopWardrobe::Of(GetWorld());
    return *wardrobe;
}

void Shop::UpdateTexts() {
    World& world = GetWorld();
    // Offline, nothing is asked and the wait stays as it is, so once it has run out Update tries
    // again each frame. A world with no platform counts as online.
    const Platform* platform = Platform::Of(world);
    if (platform && platform->GetWindow().Reachability() == NetworkReachability::NotReachable)
        return;
    // The client is built on the first call that gets past the network check and then kept, so the
    // endpoint setting is read once and zoneOffset has to be set before that.
    if (!timeClient) {
        TimeServiceDef def;
        def.endpoint = Config(world).settings.GetString(TimeServiceDef::EndpointKey);
        NetSystem* net = world.GetSystem<NetSystem>();
        timeClient =
            std::make_unique<TimeServiceClient>(def, net ? &net->Client() : nullptr, zoneOffset);
        const Ref<Shop> self(this);
        timeClient->OnAnswer([self](int64_t localTicks) {
            if (self) self->ApplyTime(localTicks);
        });
    }
    timeClient->Want();
}

void Shop::ApplyTime(int64_t localTicks) {
    KeyValueStore& store = Store(GetWorld());
    // The first answer fixes day zero: its start of day is saved once and both rows count from it.
    // Rewriting it later would shift the sets the player sees.
    if (!store.HasKey(SavedKeys::FirstAppOpenTicks))
        store.SetString(SavedKeys::FirstAppOpenTicks,
                        std::to_string(ShopClock::StartOfDay(localTicks)));
    int64_t first = 0;
    if (!ReadTicks(store.GetString(SavedKeys::FirstAppOpenTicks), first)) {
        // Left as it is: the player's rotation day is not ours to replace.
        Log::Error("Shop: the saved \"{}\" is not a tick count; the offers keep their look.",
                   SavedKeys::FirstAppOpenTicks);
        return;
    }
    const RotationPoint featured =
        ShopClock::Compute(localTicks, first, FeaturedPeriodHours * ShopClock::TicksPerHour,
                           ShopRotation::FeaturedSets);
    if (featuredTimeTMP) featuredTimeTMP->SetText(ShopClock::Countdown(featured.leftTicks));
    // -1 means not chosen yet. The index is stored before FillRow runs, so a row that FillRow
    // refuses is not tried again on the next answer.
    if (featuredSetIndex == -1) {
        featuredSetIndex = featured.setIndex;
        FillRow("featured", featuredShopItems, featuredItemIds, featuredSetIndex);
    }
    const RotationPoint regular = ShopClock::Compute(
        localTicks, first, RegularPeriodHours * ShopClock::TicksPerHour, ShopRotation::RegularSets);
    if (regularTimeTMP) regularTimeTMP->SetText(ShopClock::Countdown(regular.leftTicks));
    // The regular period is the shorter one, so its end sets the next request: with 90 minutes
    // left this becomes 5400 seconds, which Update counts down.
    timeLeftToUpdate =
        static_cast<float>(static_cast<double>(regular.leftTicks) / ShopClock::TicksPerSecond);
    if (regularSetIndex == -1) {
        regularSetIndex = regular.setIndex;
        FillRow("regular", regularShopItems, regularItemIds, regularSetIndex);
    }
}

void Shop::FillRow(const char* row, std::vector<Ref<ShopItem>>& cells,
                   const std::vector<std::string>& ids, int32_t setIndex) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) {
        Log::Error("Shop: no catalogue; the {} row keeps its look.", row);
        return;
    }
    // Every entry is checked before any cell changes, so a bad set leaves
    // the whole row as it was.
    std::vector<const ShopItemSO*> offers;
    // The stride counts empty handles too, so a missing cell does not shift the others. With 3
    // cells, set 2 takes entries 6, 7 and 8; a list of 8 ids ends at 7, so the whole row is
    // refused. A negative set gives a negative entry and is refused the same way.
    const int64_t stride = static_cast<int64_t>(cells.size());
    for (int64_t i = 0; i < stride; ++i) {
        const int64_t entry = i + stride * setIndex;
        if (entry < 0 || entry >= static_cast<int64_t>(ids.size())) {
            Log::Error("Shop: the {} row's set {} needs entry {} of a list of {} ids; the row "
                       "keeps its look.",
                       row, setIndex, entry, ids.size());
            return;
        }
        const ShopItemSO* offer = catalogue->GetShopItem(ids[static_cast<size_t>(entry)]);
        // An offer for an item the catalogue lacks could be paid for but
        // never owned.
        if (!offer || !catalogue->GetItem(offer->itemId)) return; // logged by the lookup
        offers.push_back(offer);
    }
    // Each pass above either added an offer or returned, so offers and cells have the same length
    // and order here.
    for (size_t i = 0; i < offers.size(); ++i)
        if (cells[i]) cells[i]->Setup(*offers[i], Wardrobe());
}

const ShopItemSO* Shop::SelectedOffer(const char* operation) {
    if (!selectedItem || !selectedItem->item) {
        Log::Error("Shop: {} with no offer selected; nothing happens.", operation);
        return nullptr;
    }
    return selectedItem->item;
}

void Shop::OnItemClick(ShopItem& item) {
    if (!item.item) {
        Log::Error("Shop: a cell with no offer was tapped; nothing happens.");
        return;
    }
    const bool crowns = item.ItemPriceType() == ShopItemPriceType::Crowns;
    SetActive(buyCrownGameobject, crowns);
    SetActive(buyGutosGameobject, !crowns);
    if (Text* price = buyPriceAmount.Get()) {
        price->SetText(std::to_string(item.ItemPrice()));
        // The text's width changed.
        if (RectTransform* rect = price->Object().GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuild(*rect);
    }
    selectedItem = Ref<ShopItem>(&item);
    // GetShopItem takes an offer's id while the wardrobe takes the id of the item sold, so the
    // offer is looked up first. If that fails, the buy view still opens with nothing tried on.
    if (const ResourceManager* catalogue = ResourceManager::Instance(GetWorld()))
        if (const ShopItemSO* offer = catalogue->GetShopItem(item.ItemId()))
            Wardrobe().EquipTemporary(offer->itemId);
    if (UIManager* ui = UIManager::Instance(GetWorld())) ui->ShowShopEquip();
}

void Shop::OnBack() {
    if (const ShopItemSO* offer = SelectedOffer("leaving the try-on"))
        Wardrobe().DequipTemporary(offer->itemId);
    if (UIManager* ui = UIManager::Instance(GetWorld())) ui->HideShopEquip();
}

bool Shop::CanSell(const ShopItemSO& offer) {
    const ResourceManager* catalogue = ResourceManager::Instance(GetWorld());
    if (!catalogue) {
        Log::Error("Shop: no catalogue to sell \"{}\" from; nothing is paid.", offer.id);
        return false;
    }
    if (!catalogue->GetItem(offer.itemId)) return false; // logged by the lookup
    if (Wardrobe().IsItemUnlocked(offer.itemId)) {
        Log::Error("Shop: \"{}\" of offer \"{}\" is owned already; nothing is paid.", offer.itemId,
                   offer.id);
        return false;
    }
    return true;
}

void Shop::OnItemBuy() {
    const ShopItemSO* offer = SelectedOffer("buying");
    // Checked before the balance: an item that cannot become owned is
    // neither paid for nor reported short.
    if (!offer || !CanSell(*offer)) return;
    World& world = GetWorld();
    UIManager* ui = UIManager::Instance(world);
    const int price = offer->amount;
    const bool crowns = offer->type == ShopItemPriceType::Crowns;
    // Read before the payment, so the count below ends on the right number: 500 with a price of
    // 120 runs down to 380. A balance equal to the price is enough.
    const int balance = crowns ? GameManager::Crowns(world) : GameManager::Gutos(world);
    if (balance < price) {
        if (ui) ui->NotEnoughCurrency(offer->type);
        return;
    }
    // The count only redraws the number; the payment does not wait for it. It outlasts this call,
    // so it checks a handle to the menu at each step.
    const Ref<UIManager> menu(ui);
    Tweens(world)
        .Count(balance, balance - price, BuyCountSeconds,
               [menu, crowns](int value) {
                   if (!menu) return;
                   if (crowns) {
                       menu->UpdateCrownsUI(value);
                   } else {
                       menu->UpdateGutosUI(value);
                   }
               })
        .SetTarget(*this);
    // The payment and the item commit together: a kill between them loses
    // neither the Gutos nor the gear.
    StoreBatch batch;
    if (crowns) {
        GameManager::AddCrowns(world, -price, batch);
    } else {
        GameManager::AddCoins(world, -price, batch);
    }
    Wardrobe().DequipTemporary(offer->itemId);
    Wardrobe().UnlockNewItem(offer->itemId, batch);
    Store(world).Apply(batch);
    if (AdsManager* ads = AdsManager::Instance(world))
        ads->LogFBEvent(AnalyticsEvents::SpentCurrency(
            offer->itemId, std::string(ShopItemPriceTypeName(offer->type)), price));
    if (SoundManager* sound = SoundManager::Instance(world))
        sound->PlayOneshot(SoundCues::ItemPurchase);
    // selectedItem stays set after the sale, so a further buy reaches CanSell, which turns down an
    // item already owned.
    selectedItem->SetOwned();
    if (ui) ui->HideShopEquip();
}

} // namespace pombel
