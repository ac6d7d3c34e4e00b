/*
 * Drives the purchase provider once a frame and turns its outcomes into grants or failure notices.
 * `Buy` only starts a purchase; the answer comes back through `Update`, which writes each payment
 * to the store and queues it in `due`, then hands it to the receiver in a later frame. On its
 * first run `Update` also queues the records left in the store by an earlier session. The store
 * record is the lasting copy and `due` the working list, so a payment must be recorded before it
 * is queued, and it stays queued while no receiver exists.
 */
#include "game/services/PurchaseService.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/ConfigService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/uirender/UiRenderBridge.h"
#include "game/common/SavedKeys.h"
#include "game/services/CoinPackPrices.h"
#include "game/services/CoinPacks.h"
#include "game/services/LocalStoreProvider.h"
#include "game/services/PurchaseReceiver.h"
#include "game/services/ScriptedPurchaseProvider.h"

namespace pombel {

namespace {

constexpr const char* IdField = "id";
constexpr const char* CurrencyField = "currency";
constexpr const char* PriceField = "price";

// The local sheet only where somebody can see it; runs that draw nothing
// are paid at once.
std::unique_ptr<PurchaseProvider> DefaultProvider(World& world) {
    // Decided once, when the service is constructed; a bridge added later does not change the
    // provider.
    if (world.GetSystem<UiRenderBridge>()) return std::make_unique<LocalStoreProvider>(world);
    return std::make_unique<ScriptedPurchaseProvider>();
}

} // namespace

PurchaseService::PurchaseService(World& world) : world(world), provider(DefaultProvider(world)) {}

PurchaseService::~PurchaseService() = default;

// Creates the service on first request, so callers need no set-up step.
PurchaseService& PurchaseService::Of(World& world) {
    if (PurchaseService* existing = world.GetSystem<PurchaseService>()) return *existing;
    return world.AddSystem<PurchaseService>(world);
}

// Null is refused because `Buy` and `Update` use `provider` unchecked. A successful call destroys
// the previous provider, so references to it end here; payments already in `due` belong to the
// service and stay.
PurchaseProvider& PurchaseService::Install(World& world,
                                           std::unique_ptr<PurchaseProvider> provider) {
    PurchaseService& service = Of(world);
    if (!provider) {
        Log::Error("Purchases: no provider given; the purchase service keeps its own.");
        return *service.provider;
    }
    service.provider = std::move(provider);
    return *service.provider;
}

// An id outside the table stops here with a log line: the provider is not asked and the receiver
// hears nothing.
void PurchaseService::Buy(std::string_view productId) {
    const CoinPack* pack = CoinPacks::Find(productId);
    if (!pack) {
        Log::Error("Purchases: no coin pack is sold as {}; nothing is bought.", productId);
        return;
    }
    const Settings& settings = Config(world).settings;
    provider->Purchase({.id = std::string(productId),
                        .isoCurrencyCode = CoinPackPrices::Currency(settings),
                        .localizedPrice = CoinPackPrices::Price(settings, *pack)});
}

void PurchaseService::Update(World& world) {
    // Must come before any payment is recorded. Loading after `Record` would find the new record
    // in the store as well and queue the same purchase twice.
    if (!loaded) LoadPending(world);
    provider->Update(world);
    std::vector<PurchaseOutcome> outcomes = provider->TakeOutcomes();
    // Looked for only when there is something to hand over: a search of
    // every object is not for every frame.
    if (outcomes.empty() && due.empty()) return;
    PurchaseReceiver* receiver = world.FindObjectOfType<PurchaseReceiver>();
    for (PurchaseOutcome& outcome : outcomes) {
        if (outcome.paid) {
            // Payments are recorded with or without a receiver; a failure has nothing to keep, so
            // without one it is only logged.
            Record(world, std::move(outcome.product));
        } else if (receiver) {
            receiver->OnPurchaseFailed(outcome.product, outcome.reason);
        } else {
            Log::Warning("Purchases: a purchase of {} failed ({}) with no menu to hear it.",
                         outcome.product.id, PurchaseFailureReasonName(outcome.reason));
        }
    }
    if (!receiver) return;
    // A payment recorded in frame 100 is held back in frame 100 (100 >= 100) and granted from
    // frame 101 on. Records loaded at start carry -1 and are not held back.
    const int64_t frame = world.time.frameCount;
    std::vector<Due> waiting;
    // Walks a list moved out of `due`, so changes to `due` during a grant cannot disturb the loop.
    for (Due& entry : std::exchange(due, {})) {
        // Granted only after the frame that recorded it, whose writes commit together.
        if (entry.recordedInFrame >= frame) {
            waiting.push_back(std::move(entry));
            continue;
        }
        receiver->OnPurchaseComplete(entry.product);
    }
    // Entries held back return to the front, ahead of anything added meanwhile, which keeps them
    // in order of payment.
    due.insert(due.begin(), std::make_move_iterator(waiting.begin()),
               std::make_move_iterator(waiting.end()));
}

void PurchaseService::Record(World& world, PurchaseProduct product) {
    KeyValueStore& store = Store(world);
    // The number comes from a counter in the store, so buying the same pack twice gives two
    // records instead of one overwriting the other. It has to be set before the key is built from
    // it.
    product.purchase = std::to_string(store.AddInt(SavedKeys::PurchaseCount, 1));
    store.SetString(PendingKey(product.purchase), PendingText(product));
    Log::Info("Purchases: {} paid as purchase {}; granted next frame.", product.id,
              product.purchase);
    // Comes last because it moves `product` away, which the record and the log line still read.
    due.push_back({.product = std::move(product), .recordedInFrame = world.time.frameCount});
}

void PurchaseService::LoadPending(World& world) {
    loaded = true;
    const std::string_view prefix = SavedKeys::PendingPurchasePrefix;
    for (const StoreEntry& entry : Store(world).Entries()) {
        // A key shorter than the prefix is compared as it is and simply does not match.
        if (entry.key.compare(0, prefix.size(), prefix) != 0) continue;
        std::string error;
        std::optional<PurchaseProduct> product = ReadPending(entry.textValue, error);
        if (!product) {
            // Kept: a later version may read it; nothing is lost by waiting.
            Log::Error("Purchases: the pending record {} is unreadable ({}); it is kept and "
                       "not granted.",
                       entry.key, error);
            continue;
        }
        // The number is not part of the record's text; it is recovered from the key, the reverse
        // of `PendingKey`. The receiver needs it to clear the right record.
        product->purchase = entry.key.substr(prefix.size());
        Log::Info("Purchases: purchase {} of {} was paid before the game stopped; granting it.",
                  product->purchase, product->id);
        due.push_back({.product = std::move(*product)});
    }
}

std::string PurchaseService::PendingKey(std::string_view purchase) {
    return std::string(SavedKeys::PendingPurchasePrefix) + std::string(purchase);
}

std::string PurchaseService::PendingText(const PurchaseProduct& product) {
    const nlohmann::json record = {{IdField, product.id},
                                   {CurrencyField, product.isoCurrencyCode},
                                   {PriceField, product.localizedPrice}};
    // An indent of -1 gives compact text on one line. The replace handler swaps invalid UTF-8 for
    // the replacement character, where the default would throw and leave the payment unrecorded.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads back what `PendingText` wrote, with `purchase` left empty for the caller to fill. `error`
// is set only when nothing is returned.
std::optional<PurchaseProduct> PurchaseService::ReadPending(std::string_view text,
                                                            std::string& error) {
    const JsonParseResult parsed = JsonText::Parse(text);
    if (!parsed.Ok()) {
        error = parsed.error;
        return std::nullopt;
    }
    const nlohmann::json& record = parsed.document;
    // Each field is checked for presence before it is indexed, since indexing a const object with
    // a missing key is undefined, and for type, since `get` throws on a mismatch. A whole number
    // such as 20 passes as a price and becomes 20.0.
    if (!record.is_object() || !record.contains(IdField) || !record[IdField].is_string() ||
        !record.contains(CurrencyField) || !record[CurrencyField].is_string() ||
        !record.contains(PriceField) || !record[PriceField].is_number()) {
        error = "it needs a text \"id\", a text \"currency\" and a number \"price\"";
        return std::nullopt;
    }
    return PurchaseProduct{.id = record[IdField].get<std::string>(),
                           .isoCurrencyCode = record[CurrencyField].get<std::string>(),
                           .localizedPrice = record[PriceField].get<double>()};
}

} // namespace pombel
